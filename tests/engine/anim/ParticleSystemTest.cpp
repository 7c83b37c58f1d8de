/*
 * Checks the particle simulation by counts and flags: how many particles were emitted, how many
 * are alive, and whether the system is emitting, playing or alive. Those three flags can end at
 * different times, which is what several tests pin down. The same settings are also run in small
 * and very large steps.
 */
#include "engine/anim/ParticleSystem.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Ten particles a second for 1 s make 10 in all. The last is born at 1.0 and lives 0.5 s, so the
// system ends at 1.5.
ParticleSystem::Settings OneShot() {
    ParticleSystem::Settings settings;
    settings.duration = 1.0;
    settings.loop = false;
    settings.startLifetime = 0.5;
    settings.rateOverTime = 10.0;
    return settings;
}

void Simulate(ParticleSystem& system, double seconds, double step = 0.125) {
    // The small margin keeps rounding in t from adding a step. A time that is not a multiple of
    // the step overshoots to the next whole step.
    for (double t = 0.0; t < seconds - 1e-9; t += step) {
        system.Update(step);
    }
}

TEST(ParticleSystemTest, OneShotLivesForDurationPlusLifetime) {
    ParticleSystem system(OneShot());
    EXPECT_FALSE(system.IsAlive());
    system.Play();
    Simulate(system, 1.0);
    EXPECT_EQ(system.EmittedCount(), 10u);
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_TRUE(system.IsPlaying()) << "its last particles are still alive";
    // This reaches 1.375 s, when the last particle is still alive; the next 0.125 s ends it at
    // exactly 1.5.
    Simulate(system, 0.375);
    EXPECT_TRUE(system.IsAlive());
    Simulate(system, 0.125);
    EXPECT_FALSE(system.IsAlive());
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_EQ(system.EmittedCount(), 10u);
}

TEST(ParticleSystemTest, StepSizeDoesNotChangeTheOutcome) {
    ParticleSystem fine(OneShot());
    ParticleSystem coarse(OneShot());
    fine.Play();
    coarse.Play();
    Simulate(fine, 1.25, 1.0 / 64.0);
    // One step covers births, deaths and the end of emission. At 1.25 only particles born after
    // 0.75 remain.
    coarse.Update(1.25);
    EXPECT_EQ(fine.EmittedCount(), coarse.EmittedCount());
    EXPECT_EQ(fine.ParticleCount(), coarse.ParticleCount());
    EXPECT_EQ(coarse.ParticleCount(), 3u);  // born at 0.8, 0.9 and 1.0
}

TEST(ParticleSystemTest, StopLetsParticlesDieAndClearRemovesThem) {
    auto settings = OneShot();
    settings.loop = true;
    ParticleSystem system(settings);
    system.Play();
    Simulate(system, 3.0);
    EXPECT_TRUE(system.IsEmitting()) << "a loop keeps emitting";
    EXPECT_EQ(system.EmittedCount(), 30u);
    system.Stop();
    // Stop ends playing at once, but the system stays alive until its particles have run out their
    // 0.5 s.
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_TRUE(system.IsAlive());
    Simulate(system, 0.5);
    EXPECT_FALSE(system.IsAlive());

    system.Play();
    // Playing again starts the count from zero.
    EXPECT_EQ(system.EmittedCount(), 0u);
    Simulate(system, 0.25);
    // With true, the living particles are removed as well, so no wait is needed.
    system.Stop(true);
    EXPECT_FALSE(system.IsAlive());
}

TEST(ParticleSystemTest, SimulationSpeedBurstsAndLongSteps) {
    auto settings = OneShot();
    settings.rateOverTime = 0.0;
    settings.bursts = {{0.0, 5}};
    settings.simulationSpeed = 0.5f;
    ParticleSystem system(settings);
    system.Play();
    system.Update(0.0625);
    EXPECT_EQ(system.ParticleCount(), 5u);
    Simulate(system, 0.875);
    EXPECT_EQ(system.ParticleCount(), 5u) << "half speed: 0.47 s of a 0.5 s life so far";
    // Brings real time to 1.0 s, thus 0.5 s simulated, which is the burst's whole life.
    Simulate(system, 0.0625);
    EXPECT_EQ(system.ParticleCount(), 0u);
    EXPECT_TRUE(system.IsPlaying()) << "the cycle has not ended yet";
    Simulate(system, 1.0);
    EXPECT_DOUBLE_EQ(system.Time(), 1.0);
    EXPECT_FALSE(system.IsAlive());

    settings.loop = true;
    settings.rateOverTime = 10.0;
    settings.simulationSpeed = 1.0f;
    ParticleSystem looping(settings);
    looping.Play();
    // A million cycles, each with 10 particles from the rate and 5 from the burst, give
    // 15,000,000.
    looping.Update(1.0e6);  // must not walk a million cycles, and must count them
    EXPECT_EQ(looping.EmittedCount(), 15'000'000u);
    // The step ends on a cycle boundary: the next burst is not due yet, 0.5 s of rate is alive.
    EXPECT_EQ(looping.ParticleCount(), 5u);
}

}  // namespace
}  // namespace engine
