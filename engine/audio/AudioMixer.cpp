/*
 * Reads mixer documents into groups and decibel parameters, and turns them into the linear gain a
 * source plays with. FromJson checks everything while building, so later lookups can rely on valid
 * parents and parameter names. Parameters can change at any time, and GroupGain computes from the
 * current values on each call instead of caching.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/core/Resources.h"
#include "engine/data/Log.h"

#include <cmath>
#include <stdexcept>

namespace engine {

float DecibelsToLinear(float db) {
    // The negated comparison also sends NaN to silence. Above the limit, 0 dB gives 1 and -20 dB
    // gives 0.1.
    if (!(db > AudioMixer::kSilentDb)) {
        return 0.0f;
    }
    return std::pow(10.0f, db / 20.0f);
}

std::shared_ptr<AudioMixerGroup> AudioMixerGroup::FromResource(const std::string& path) {
    // Splits at the last slash: "Audio/Mixer/SE" loads the mixer "Audio/Mixer" and asks it for
    // "SE". A path without a slash names no group.
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return nullptr;
    }
    auto mixer = Resources::Load<AudioMixer>(path.substr(0, slash));
    return mixer ? mixer->Group(path.substr(slash + 1)) : nullptr;
}

std::string AudioMixerGroup::ResourcePath() const {
    return mixer_->ResourcePath() + "/" + name_;
}

float AudioMixerGroup::Gain() const {
    return mixer_->GroupGain(*this);
}

std::shared_ptr<AudioMixer> AudioMixer::FromResource(const std::string& path) {
    auto text = Resources::ReadText(path, ".json");
    if (!text) {
        return nullptr;
    }
    // JSON syntax errors and the invalid_argument thrown by FromJson both end here, so a bad
    // document is logged and gives null.
    try {
        return FromJson(nlohmann::json::parse(*text), path);
    } catch (const std::exception& e) {
        Debug::LogError("Mixer document {0} is unreadable: {1}", path, e.what());
        return nullptr;
    }
}

std::shared_ptr<AudioMixer> AudioMixer::FromJson(const nlohmann::json& document, std::string path) {
    // Throws, so the code after each check can assume that the check passed.
    auto fail = [](const std::string& why) { throw std::invalid_argument(why); };
    if (!document.is_object() || document.value("kind", "") != "audioMixer") {
        fail("not a mixer document (kind \"audioMixer\")");
    }
    // The constructor is private, which rules out make_shared. A shared_ptr must own the mixer
    // before the loop below, because Group calls shared_from_this.
    std::shared_ptr<AudioMixer> mixer(new AudioMixer());
    mixer->path_ = std::move(path);
    if (auto it = document.find("parameters"); it != document.end()) {
        if (!it->is_object()) {
            fail("\"parameters\" must be an object");
        }
        for (auto p = it->begin(); p != it->end(); ++p) {
            if (!p->is_number()) {
                fail("parameter '" + p.key() + "' must be a number of decibels");
            }
            mixer->defaults_[p.key()] = p->get<float>();
        }
    }
    // Both maps hold the same names from here on: SetFloat changes only existing entries, and
    // ClearFloat copies a value back from defaults_.
    mixer->values_ = mixer->defaults_;
    auto groups = document.find("groups");
    if (groups == document.end() || !groups->is_array() || groups->empty()) {
        fail("\"groups\" must be a non-empty array");
    }
    for (const auto& g : *groups) {
        if (!g.is_object() || !g.contains("name") || !g["name"].is_string() ||
            g["name"].get<std::string>().empty()) {
            fail("every group needs a name");
        }
        AudioMixerGroup group;
        group.mixer_ = mixer.get();
        group.name_ = g["name"].get<std::string>();
        group.path_ = group.name_;
        // Checked before the group is added, so it cannot find itself.
        if (mixer->Group(group.name_)) {
            fail("group '" + group.name_ + "' is named twice");
        }
        if (auto parent = g.find("parent"); parent != g.end()) {
            // Only groups already added can be found, so a parent must come earlier in the
            // document. This rules out cycles, which would keep GroupGain from ending. The raw
            // pointer stays valid because the mixer owns the group.
            const auto* found =
                parent->is_string() ? mixer->Group(parent->get<std::string>()).get() : nullptr;
            if (!found) {
                fail("group '" + group.name_ + "' names no earlier parent group");
            }
            group.parent_ = found;
            group.path_ = found->path_ + "/" + group.name_;
        }
        if (auto volume = g.find("volume"); volume != g.end()) {
            // Parameters are read before groups so that this name can be checked against them.
            if (!volume->is_string() || !mixer->defaults_.contains(volume->get<std::string>())) {
                fail("group '" + group.name_ + "' names no exposed volume parameter");
            }
            group.volumeParameter_ = volume->get<std::string>();
        }
        // When a group has both keys, GroupGain uses the parameter and ignores this level.
        if (auto fixed = g.find("volumeDb"); fixed != g.end()) {
            if (!fixed->is_number()) {
                fail("group '" + group.name_ + "': \"volumeDb\" must be a number");
            }
            group.fixedDb_ = fixed->get<float>();
        }
        mixer->groups_.push_back(std::move(group));
    }
    return mixer;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(
    std::string_view subPath) {
    std::vector<std::shared_ptr<AudioMixerGroup>> out;
    for (auto& g : groups_) {
        const std::string_view path = g.path_;
        // For "SE/UI" in "Master/SE/UI" the tail starts at index 7 and index 6 holds the slash, so
        // it matches. Without the slash test "E/UI" would match too. The strict size comparison
        // keeps the index before the tail in range.
        const bool suffix = path.size() > subPath.size() &&
                            path.substr(path.size() - subPath.size()) == subPath &&
                            path[path.size() - subPath.size() - 1] == '/';
        // An empty subPath matches nothing.
        if (!subPath.empty() && (g.name_ == subPath || path == subPath || suffix)) {
            // Aliasing: a group handle keeps its mixer alive without a cycle.
            out.emplace_back(shared_from_this(), &g);
        }
    }
    return out;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::Group(std::string_view name) {
    for (auto& g : groups_) {
        if (g.name_ == name) {
            return {shared_from_this(), &g};
        }
    }
    return nullptr;
}

bool AudioMixer::SetFloat(const std::string& name, float db) {
    auto it = values_.find(name);
    // Infinite and NaN levels are refused and the old value stays.
    if (it == values_.end() || !std::isfinite(db)) {
        return false;
    }
    it->second = db;
    return true;
}

std::optional<float> AudioMixer::GetFloat(const std::string& name) const {
    auto it = values_.find(name);
    if (it == values_.end()) {
        return std::nullopt;
    }
    return it->second;
}

bool AudioMixer::ClearFloat(const std::string& name) {
    auto it = defaults_.find(name);
    if (it == defaults_.end()) {
        return false;
    }
    values_[name] = it->second;
    return true;
}

// Names come out in sorted order, as the map keeps them.
std::vector<std::string> AudioMixer::ParameterNames() const {
    std::vector<std::string> names;
    for (const auto& [name, value] : values_) {
        names.push_back(name);
    }
    return names;
}

float AudioMixer::GroupGain(const AudioMixerGroup& group) const {
    float gain = 1.0f;
    // Multiplying linear gains adds decibels: a group at -20 dB under a parent at -20 dB gives 0.1
    // × 0.1 = 0.01, or -40 dB. One silent group on the way up makes the whole product 0.
    for (const AudioMixerGroup* g = &group; g; g = g->parent_) {
        const auto value = g->volumeParameter_.empty() ? std::optional<float>(g->fixedDb_)
                                                       : GetFloat(g->volumeParameter_);
        gain *= DecibelsToLinear(value.value_or(0.0f));
    }
    return gain;
}

}  // namespace engine
