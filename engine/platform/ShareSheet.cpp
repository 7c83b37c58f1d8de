/*
 * Holds the current share sheet in a slot that makes a recorder on first use.
 */
#include "engine/platform/ShareSheet.h"

#include "engine/data/Log.h"
#include "engine/platform/ServiceSlot.h"

namespace engine {
namespace {

ServiceSlot<ShareSheet>& Slot() {
    static ServiceSlot<ShareSheet> slot(
        []() -> std::unique_ptr<ShareSheet> { return std::make_unique<RecordingShareSheet>(); });
    return slot;
}

}  // namespace

ShareSheet& ShareSheet::Instance() {
    return Slot().Get();
}

// The caller owns the returned sheet, and references from Instance to it last only as long as it
// does. Passing null brings back a new recorder on the next Instance call.
std::unique_ptr<ShareSheet> ShareSheet::SetInstance(std::unique_ptr<ShareSheet> sheet) {
    return Slot().Replace(std::move(sheet));
}

void RecordingShareSheet::Share(const ShareRequest& request) {
    Debug::Log("Share: text \"{0}\", url \"{1}\", image \"{2}\"", request.text, request.url,
               request.imagePath);
    requests_.push_back(request);
}

}  // namespace engine
