#include "engine/platform/VideoAds.h"

#include "engine/base/MainThreadQueue.h"
#include "engine/core/Application.h"
#include "engine/data/Log.h"
#include "engine/platform/ServiceSlot.h"

#include <cstdlib>

namespace engine {
namespace {

ServiceSlot<VideoAds>& Slot() {
    static ServiceSlot<VideoAds> slot(
        []() -> std::unique_ptr<VideoAds> { return std::make_unique<RecordingVideoAds>(); });
    return slot;
}

}  // namespace

// Compares with the ToString names, so both directions share one spelling. The match is exact:
// "skipped" parses, "Skipped" gives nullopt.
std::optional<AdResult> ParseAdResult(std::string_view text) {
    for (AdResult r : {AdResult::Failed, AdResult::Skipped, AdResult::Finished}) {
        if (text == ToString(r)) {
            return r;
        }
    }
    return std::nullopt;
}

const char* ToString(AdResult result) {
    switch (result) {
        case AdResult::Failed:
            return "failed";
        case AdResult::Skipped:
            return "skipped";
        case AdResult::Finished:
        default:
            return "finished";
    }
}

AdSettings AdSettings::FromEnvironment() {
    AdSettings settings;
    if (const char* ready = Application::Environment("AD_READY")) {
        const std::string_view v = ready;
        if (v == "0" || v == "1") {
            settings.ready = v == "1";
        } else {
            // settings.ready is left untouched here, so a value such as "yes" is logged and ready
            // stays true.
            Debug::LogWarning("{0} must be 0 or 1, not \"{1}\"",
                              Application::EnvironmentName("AD_READY"), v);
        }
    }
    if (const char* result = Application::Environment("AD_RESULT")) {
        if (auto parsed = ParseAdResult(result)) {
            settings.result = *parsed;
        } else {
            Debug::LogWarning("{0} must be failed, skipped or finished, not \"{1}\"",
                              Application::EnvironmentName("AD_RESULT"), result);
        }
    }
    return settings;
}

VideoAds& VideoAds::Instance() {
    return Slot().Get();
}

std::unique_ptr<VideoAds> VideoAds::SetInstance(std::unique_ptr<VideoAds> service) {
    return Slot().Replace(std::move(service));
}

bool RecordingVideoAds::IsReady(const std::string&) {
    return settings_.ready;
}

void RecordingVideoAds::Show(const std::string& placement, Callback done) {
    shown_.push_back(placement);
    // The result is fixed now and captured by value, so changing Settings before the callback runs
    // does not alter it.
    const AdResult result = settings_.ready ? settings_.result : AdResult::Failed;
    if (done) {
        // Posting instead of calling directly lets Show return before done runs.
        MainThreadQueue::Post([done = std::move(done), result] { done(result); });
    }
}

}  // namespace engine
