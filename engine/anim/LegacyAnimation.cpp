/*
 * Advances a clock through one clip at a time from a list searched by name. Play selects a clip by
 * index, Update moves the time by scaled steps, and a clip that is over ends through Stop. The
 * index stays valid because clips are appended or overwritten in place and none is erased.
 */
#include "engine/anim/LegacyAnimation.h"

#include <cmath>

#include "engine/data/Log.h"

namespace engine {

void LegacyAnimation::AddClip(std::string name, double length, bool loop) {
    if (!(length > 0.0) || !std::isfinite(length)) {
        Debug::LogWarning("LegacyAnimation: clip \"{0}\" has no positive length", name);
        length = 0.0;
    }
    for (auto& clip : clips_) {
        if (clip.name == name) {
            // Overwriting in place keeps the index, so a clip that is playing goes on at its
            // current time with the new settings.
            clip = Clip{std::move(name), length, loop};
            return;
        }
    }
    clips_.push_back(Clip{std::move(name), length, loop});
}

std::optional<double> LegacyAnimation::ClipLength(std::string_view name) const {
    for (const auto& clip : clips_) {
        if (clip.name == name) {
            return clip.length;
        }
    }
    return std::nullopt;
}

bool LegacyAnimation::Play(std::string_view name) {
    for (std::size_t i = 0; i < clips_.size(); ++i) {
        if (clips_[i].name == name) {
            playing_ = i;
            time_ = 0.0;
            // A zero-length clip is over as soon as it starts.
            if (clips_[i].length <= 0.0) {
                Stop();
            }
            return true;
        }
    }
    Debug::LogWarning("LegacyAnimation.Play: clip \"{0}\" does not exist", name);
    return false;
}

bool LegacyAnimation::Play() {
    if (clips_.empty()) {
        return false;
    }
    return Play(clips_.front().name);
}

void LegacyAnimation::Stop() {
    playing_.reset();
    time_ = 0.0;
}

bool LegacyAnimation::IsPlaying(std::string_view name) const {
    return playing_ && clips_[*playing_].name == name;
}

void LegacyAnimation::Update(double dt) {
    if (!playing_) {
        return;
    }
    const Clip& clip = clips_[*playing_];
    time_ += dt * speed_;
    if (clip.loop) {
        time_ = std::fmod(time_, clip.length);
        // fmod keeps the sign, so backward play needs this shift: at length 2, time 0.5 and a step
        // of -1 give -0.5, which becomes 1.5.
        if (time_ < 0.0) {
            time_ += clip.length;
        }
    } else if (time_ >= clip.length || time_ < 0.0) {
        Stop();
    }
}

}  // namespace engine
