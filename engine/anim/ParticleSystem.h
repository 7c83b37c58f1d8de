#pragma once

#include <cstddef>
#include <deque>
#include <vector>

namespace engine {

// A particle system reduced to its timing: when particles are emitted and when they die. No
// positions are kept; that is all pooled effects need to know whether they are done, and it
// runs the same with and without graphics.
class ParticleSystem {
public:
    struct Burst {
        double time = 0.0;  // seconds into each cycle
        int count = 0;
    };
    struct Settings {
        double duration = 5.0;       // seconds of one emission cycle
        bool loop = true;            // start the next cycle when one ends
        double startLifetime = 1.0;  // seconds each particle lives
        double rateOverTime = 10.0;  // particles per second while emitting
        std::vector<Burst> bursts;
        std::size_t maxParticles = 1000;  // emission pauses while this many are alive
        float simulationSpeed = 1.0f;
        bool playOnAwake = true;  // read by the component glue on enable
    };

    ParticleSystem() : ParticleSystem(Settings{}) {}
    // Non-positive or non-finite durations, lifetimes and rates are raised to sane minimums
    // (and logged) instead of stalling the simulation.
    explicit ParticleSystem(Settings settings);

    const Settings& GetSettings() const { return settings_; }

    // Starts from the beginning of the cycle when stopped; no effect while playing.
    void Play();
    // Stops emitting; live particles finish their lives unless `clear` is true.
    void Stop(bool clear = false);
    // Removes every live particle; emission goes on when playing.
    void Clear();

    // Between Play and Stop; a non-looping system also stops by itself once its cycle has ended
    // and its last particle has died.
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    // Playing or still showing particles.
    bool IsAlive() const { return playing_ || !deaths_.empty(); }
    bool IsStopped() const { return !IsAlive(); }

    std::size_t ParticleCount() const { return deaths_.size(); }
    // Particles emitted since the last Play from a stopped state.
    std::size_t EmittedCount() const { return emitted_; }
    // Seconds into the current cycle.
    double Time() const { return cycleTime_; }

    void SetSimulationSpeed(float speed) { settings_.simulationSpeed = speed; }
    float SimulationSpeed() const { return settings_.simulationSpeed; }

    void Update(double dt);

private:
    void EmitCycleRange(double from, double to);
    void Emit(double birth);
    void RemoveDead(double now);
    void SkipWholeCycles(double& remaining);
    void AdvanceCycle(double& remaining);

    Settings settings_;
    bool playing_ = false;
    bool emitting_ = false;
    double cycleTime_ = 0.0;
    double clock_ = 0.0;  // simulated seconds since construction
    double rateDebt_ = 0.0;
    std::size_t emitted_ = 0;
    std::deque<double> deaths_;  // death times of live particles, ascending
};

}  // namespace engine
