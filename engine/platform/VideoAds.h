#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AdResult { Failed, Skipped, Finished };

// How the headless advertisement behaves: whether one is ready, and how a shown one ends.
struct AdSettings {
    bool ready = true;
    AdResult result = AdResult::Finished;

    // <PRODUCT>_AD_READY ("0"/"1") and <PRODUCT>_AD_RESULT ("failed", "skipped", "finished"), each
    // keeping its default when absent or unreadable (an unreadable value is logged).
    static AdSettings FromEnvironment();
};

std::optional<AdResult> ParseAdResult(std::string_view text);
const char* ToString(AdResult result);

// A video advertisement service: whether an advertisement is ready, and showing one with a
// callback that receives how it ended. The callback runs on the main thread in a later frame.
class VideoAds {
public:
    using Callback = std::function<void(AdResult)>;
    virtual ~VideoAds() = default;

    virtual bool IsReady(const std::string& placement = {}) = 0;
    virtual void Show(const std::string& placement, Callback done) = 0;

    // The installed service (a recorder with settings from the environment unless replaced).
    static VideoAds& Instance();
    static std::unique_ptr<VideoAds> SetInstance(std::unique_ptr<VideoAds> service);
};

// Plays no video: it answers by its settings and keeps every placement shown. Showing when
// nothing is ready ends as failed.
class RecordingVideoAds : public VideoAds {
public:
    explicit RecordingVideoAds(AdSettings settings = AdSettings::FromEnvironment())
        : settings_(settings) {}

    bool IsReady(const std::string& placement = {}) override;
    void Show(const std::string& placement, Callback done) override;

    AdSettings& Settings() { return settings_; }
    const std::vector<std::string>& Shown() const { return shown_; }

private:
    AdSettings settings_;
    std::vector<std::string> shown_;
};

}  // namespace engine
