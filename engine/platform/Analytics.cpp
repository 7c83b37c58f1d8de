/*
 * Keeps one analytics service in a lazily built slot and supplies the default, which logs and
 * stores events. Installing null empties the slot, so the next Instance call makes a fresh
 * recorder.
 */
#include "engine/platform/Analytics.h"

#include "engine/data/Log.h"
#include "engine/platform/ServiceSlot.h"

namespace engine {
namespace {

ServiceSlot<Analytics>& Slot() {
    static ServiceSlot<Analytics> slot(
        []() -> std::unique_ptr<Analytics> { return std::make_unique<RecordingAnalytics>(); });
    return slot;
}

}  // namespace

Analytics& Analytics::Instance() {
    return Slot().Get();
}

std::unique_ptr<Analytics> Analytics::SetInstance(std::unique_ptr<Analytics> service) {
    return Slot().Replace(std::move(service));
}

void RecordingAnalytics::CustomEvent(const std::string& name,
                                     const std::map<std::string, int>& fields) {
    std::string text;
    for (const auto& [key, value] : fields) {
        // The separator depends on text already holding a pair; fields come in key order, so {b:2,
        // a:1} gives "a=1, b=2".
        text += (text.empty() ? "" : ", ") + key + "=" + std::to_string(value);
    }
    Debug::Log("Analytics event {0}: {1}", name, text);
    events_.push_back({name, fields});
}

}  // namespace engine
