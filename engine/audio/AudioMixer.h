#pragma once

#include <nlohmann/json.hpp>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer;

// One bus of a mixer. Its attenuation is an exposed parameter (decibels) or a fixed level; a
// group's sound also passes through every group above it.
class AudioMixerGroup {
public:
    // "<mixer path>/<group name>" ("Audio/Mixer/SE"): the group of that mixer document, so
    // documents can name an output group like any other resource.
    static std::shared_ptr<AudioMixerGroup> FromResource(const std::string& path);

    const std::string& Name() const { return name_; }
    // Names from the top group down: "Master/SE".
    const std::string& Path() const { return path_; }
    std::string ResourcePath() const;
    const AudioMixerGroup* Parent() const { return parent_; }
    const std::string& VolumeParameter() const { return volumeParameter_; }
    AudioMixer& Mixer() const { return *mixer_; }
    // Linear gain of this group with everything above it (0 when silenced).
    float Gain() const;

private:
    friend class AudioMixer;
    AudioMixer* mixer_ = nullptr;
    const AudioMixerGroup* parent_ = nullptr;
    std::string name_;
    std::string path_;
    std::string volumeParameter_;
    float fixedDb_ = 0.0f;
};

// A mixer document under the resources ("Audio/Mixer"):
//   {"kind": "audioMixer",
//    "groups": [{"name": "Master", "volume": "MasterVolume"},
//               {"name": "SE", "parent": "Master", "volume": "SEVolume"}, ...],
//    "parameters": {"MasterVolume": 0, "SEVolume": 0}}
// A group's "volume" names an exposed parameter; "volumeDb" gives a fixed level instead.
// Parameters are in decibels; -80 dB and below is silence.
class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    static constexpr float kSilentDb = -80.0f;

    // None when the document is absent or malformed (logged).
    static std::shared_ptr<AudioMixer> FromResource(const std::string& path);
    // Throws std::invalid_argument naming what is wrong with the document.
    static std::shared_ptr<AudioMixer> FromJson(const nlohmann::json& document,
                                                std::string path = {});

    const std::string& ResourcePath() const { return path_; }

    // Every group whose name or path is `subPath`, or whose path ends in "/<subPath>", in
    // document order.
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath);
    std::shared_ptr<AudioMixerGroup> Group(std::string_view name);

    // Exposed parameters by name; false / none for a name the mixer does not expose.
    bool SetFloat(const std::string& name, float db);
    std::optional<float> GetFloat(const std::string& name) const;
    // Back to the document's value.
    bool ClearFloat(const std::string& name);
    std::vector<std::string> ParameterNames() const;

    float GroupGain(const AudioMixerGroup& group) const;

private:
    AudioMixer() = default;

    std::string path_;
    std::deque<AudioMixerGroup> groups_;  // stable addresses: groups point at their parents
    std::map<std::string, float, std::less<>> defaults_;
    std::map<std::string, float, std::less<>> values_;
};

// Decibels to a linear factor; at or below -80 dB the result is 0.
float DecibelsToLinear(float db);

}  // namespace engine
