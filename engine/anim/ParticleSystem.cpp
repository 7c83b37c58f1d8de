/*
 * Simulates emission by time alone: Update splits a scaled step at cycle boundaries, and each
 * piece turns bursts and the steady rate into birth times. Emit stores the matching death times in
 * a queue. Since the lifetime is the same for every particle and births arrive in time order, the
 * queue stays sorted and expiry only looks at its front.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Log.h"

namespace engine {
namespace {

// NaN and infinities fail the finite test, so they are replaced by the minimum as well. The
// positive minimum for the duration keeps cycles from having no length.
double AtLeast(double value, double minimum, const char* what) {
    if (std::isfinite(value) && value >= minimum) {
        return value;
    }
    Debug::LogWarning("ParticleSystem: {0} {1} raised to {2}", what, value, minimum);
    return minimum;
}

}  // namespace

ParticleSystem::ParticleSystem(Settings settings) : settings_(std::move(settings)) {
    settings_.duration = AtLeast(settings_.duration, 0.001, "duration");
    settings_.startLifetime = AtLeast(settings_.startLifetime, 0.0, "start lifetime");
    settings_.rateOverTime = AtLeast(settings_.rateOverTime, 0.0, "rate over time");
}

void ParticleSystem::Play() {
    if (playing_) {
        return;
    }
    playing_ = true;
    emitting_ = true;
    // Particles left over from before a Stop keep their death times, because the clock and the
    // queue are not reset.
    cycleTime_ = 0.0;
    rateDebt_ = 0.0;
    emitted_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitting_ = false;
    if (clear) {
        Clear();
    }
}

void ParticleSystem::Clear() {
    deaths_.clear();
}

void ParticleSystem::Emit(double birth) {
    // Expiring up to the birth time frees places under the cap in the middle of a long step, not
    // just at its end.
    RemoveDead(birth);
    if (deaths_.size() >= settings_.maxParticles) {
        return;
    }
    double death = birth + settings_.startLifetime;
    if (death <= birth) {
        ++emitted_;  // a particle without lifetime is emitted and gone at once
        return;
    }
    deaths_.push_back(death);
    ++emitted_;
}

void ParticleSystem::RemoveDead(double now) {
    while (!deaths_.empty() && deaths_.front() <= now) {
        deaths_.pop_front();
    }
}

// Emits what falls in [from, to) of the current cycle; clock_ stands at `from`.
void ParticleSystem::EmitCycleRange(double from, double to) {
    std::vector<double> births;
    for (const auto& burst : settings_.bursts) {
        if (burst.time >= from && burst.time < to) {
            for (int i = 0; i < burst.count; ++i) {
                births.push_back(clock_ + (burst.time - from));
            }
        }
    }
    double rate = settings_.rateOverTime;
    if (rate > 0.0) {
        // The fraction left over carries into the next range. At rate 10, a 0.25 s range starting
        // without debt gives 2.5: births 0.15 s and 0.05 s before its end, with 0.5 kept.
        rateDebt_ += (to - from) * rate;
        double end = clock_ + (to - from);
        while (rateDebt_ >= 1.0) {
            rateDebt_ -= 1.0;
            births.push_back(end - rateDebt_ / rate);
        }
    }
    std::sort(births.begin(), births.end());
    for (double birth : births) {
        Emit(birth);
    }
}

// A looping system handed a long step would otherwise walk every cycle one by one; cycles that
// end more than a lifetime before the step's end leave no live particle, so they are only
// counted.
void ParticleSystem::SkipWholeCycles(double& remaining) {
    double keep = settings_.duration * 2.0 + settings_.startLifetime;
    // Skipping needs the exact start of a cycle. With duration 5, lifetime 1 and 100 s left, keep
    // is 11, so floor(89 / 5) = 17 cycles, or 85 s, are skipped and 15 s are simulated.
    if (!emitting_ || cycleTime_ != 0.0 || remaining <= keep * 2.0) {
        return;
    }
    double cycles = std::floor((remaining - keep) / settings_.duration);
    double perCycle = settings_.rateOverTime * settings_.duration;
    for (const auto& burst : settings_.bursts) {
        if (burst.time >= 0.0 && burst.time < settings_.duration) {
            perCycle += burst.count;
        }
    }
    emitted_ += static_cast<std::size_t>(std::min(cycles * perCycle, 1e15));
    double skipped = cycles * settings_.duration;
    clock_ += skipped;
    remaining -= skipped;
    // The skipped time is longer than a lifetime, so whatever was alive before it has died.
    deaths_.clear();
}

void ParticleSystem::AdvanceCycle(double& remaining) {
    double chunk = std::min(remaining, settings_.duration - cycleTime_);
    EmitCycleRange(cycleTime_, cycleTime_ + chunk);
    cycleTime_ += chunk;
    // The clock moves only after the births are computed, because EmitCycleRange measures them
    // from the start of the chunk.
    clock_ += chunk;
    remaining -= chunk;
    if (cycleTime_ >= settings_.duration) {
        cycleTime_ = 0.0;
        emitting_ = settings_.loop;
    }
}

void ParticleSystem::Update(double dt) {
    double remaining = dt * settings_.simulationSpeed;
    if (!(remaining > 0.0) || !std::isfinite(remaining)) {
        return;
    }
    if (emitting_) {
        // The current cycle is finished first so the skipped ones start at time 0.
        AdvanceCycle(remaining);
        SkipWholeCycles(remaining);
        while (emitting_ && remaining > 0.0) {
            AdvanceCycle(remaining);
        }
        if (!settings_.loop && !emitting_) {
            // AdvanceCycle left 0 here; a finished single cycle reports its full length instead.
            cycleTime_ = settings_.duration;
        }
    }
    clock_ += remaining;
    RemoveDead(clock_);
    if (playing_ && !emitting_ && deaths_.empty()) {
        playing_ = false;
    }
}

}  // namespace engine
