#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The simple clip player of older content: a list of named clips, one playing at a time. It
// keeps only time, so "is it still playing?" has the same answer with and without graphics.
class LegacyAnimation {
public:
    struct Clip {
        std::string name;
        double length = 1.0;
        bool loop = false;
    };

    // A clip of the same name is replaced. The first clip added is the default one.
    void AddClip(std::string name, double length, bool loop = false);
    std::optional<double> ClipLength(std::string_view name) const;
    const std::vector<Clip>& Clips() const { return clips_; }

    // Set from scene data; the component glue plays the default clip on enable when it is on.
    bool playAutomatically = true;

    // Starts the clip from its beginning; an unknown name logs a warning and returns false.
    bool Play(std::string_view name);
    // Plays the default clip; false when there is none.
    bool Play();
    void Stop();

    bool IsPlaying() const { return playing_.has_value(); }
    bool IsPlaying(std::string_view name) const;
    // Seconds into the playing clip; 0 when stopped.
    double Time() const { return time_; }

    void SetSpeed(float speed) { speed_ = speed; }
    float Speed() const { return speed_; }

    void Update(double dt);

private:
    std::vector<Clip> clips_;
    std::optional<std::size_t> playing_;
    double time_ = 0.0;
    float speed_ = 1.0f;
};

}  // namespace engine
