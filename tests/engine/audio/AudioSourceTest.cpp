/*
 * Plays clips through AudioSource without sound hardware and checks when voices start, stop and
 * how loud they are. With no device set, voices run on the null clock, which the engine's steps
 * move, so Run decides how much playing time passes. Most tests make a source with NewSource, call
 * Play, step the engine and then read the source or the voices of Audio::Null().
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clips and the mixer that some tests load are found relative to this root.
        Resources::SetRoot(RINGOUT_SOURCE_RESOURCES_DIR);
        Audio::SetDevice(nullptr);
        RegisterAudioComponents();
    }

    // The fields are set before any step, so the source stays silent until the test calls Play.
    // The source belongs to its GameObject; the returned pointer must not be deleted.
    AudioSource* NewSource(std::shared_ptr<AudioClip> clip, bool loop = false) {
        auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->clip = std::move(clip);
        source->loop = loop;
        return source;
    }

    void Run(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) {
            engine_.Step(dt);
        }
    }

    // Built with the fixture, so an engine exists before a test creates its first object.
    Engine engine_;
};

TEST_F(AudioSourceTest, OneShotEndsAfterItsLengthOnTheNullClock) {
    auto* source = NewSource(AudioClip::Silent("blip", 0.35f));
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // Three steps make 0.3 s, short of the clip's 0.35 s; the fourth passes the end.
    Run(3);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.3f, 1e-4);
    Run(1);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);
    // A finished source must also give its voice back, not just report that it stopped.
    EXPECT_EQ(Audio::Null()->VoiceCount(), 0);

    source->Play();  // a finished source plays again from the start
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndWrapsItsTime) {
    auto* source = NewSource(AudioClip::Silent("hum", 0.25f), true);
    source->Play();
    // 1.1 s are four full passes of 0.25 s and 0.1 s of the fifth.
    Run(11);  // 1.1 s
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.1f, 1e-3);

    // Takes effect on the voice already playing: the current pass runs out, from 0.1 s past the
    // end at 0.25 s within two steps, and does not start over.
    source->SetLoop(false);
    Run(2);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, StopPauseDisableAndDestroyEndTheVoice) {
    auto* source = NewSource(AudioClip::Silent("bed", 5.0f));
    source->Play();
    source->Pause();
    Run(3);
    EXPECT_FALSE(source->IsPlaying());
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);  // paused time does not run

    // A new clip ends the old voice and does not start by itself.
    source->SetClip(AudioClip::Silent("other", 1.0f));
    EXPECT_FALSE(source->IsPlaying());

    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();  // refused while disabled
    EXPECT_EQ(Audio::Null()->VoiceCount(), 0);

    source->SetEnabled(true);
    source->Play();
    source->GetGameObject().Destroy();
    // Looks at the voices after a step, so the check also holds if the destroy is carried out
    // during the frame.
    Run(1);
    EXPECT_EQ(Audio::Null()->VoiceCount(), 0);
}

TEST_F(AudioSourceTest, HeardGainFollowsVolumeMuteAndTheMixerParameters) {
    auto mixer = Resources::Load<AudioMixer>("Audio/Mixer");
    auto* source = NewSource(AudioClip::Silent("loop", 1.0f), true);
    source->output = mixer->Group("SE");
    source->volume = 0.5f;
    source->Play();
    // Reads the gain from the voice itself, so it shows what reaches the output and not just the
    // source's settings.
    auto heard = [&] { return Audio::Null()->Gain(source->Voice()); };
    EXPECT_FLOAT_EQ(heard(), 0.5f);

    mixer->SetFloat("SEVolume", -20.0f);
    mixer->SetFloat("MasterVolume", -80.0f);
    Run(1);  // parameters reach playing voices within the frame
    EXPECT_FLOAT_EQ(heard(), 0.0f);
    mixer->SetFloat("MasterVolume", 0.0f);
    Run(1);
    // -20 dB is a factor of 0.1, times the volume of 0.5 gives 0.05.
    EXPECT_FLOAT_EQ(heard(), 0.05f);

    source->SetMute(true);
    // No step is run here: mute reaches the voice at once.
    EXPECT_FLOAT_EQ(heard(), 0.0f);
    EXPECT_TRUE(source->IsPlaying());  // muted sources keep playing
    source->SetMute(false);
    source->SetVolume(3.0f);
    // The volume of 3 counts as 1, and the SE group still takes it down to 0.1.
    EXPECT_FLOAT_EQ(heard(), 0.1f);  // volume is a level of at most 1
    // The mixer came from Resources and may be shared with later tests, so the changed value is
    // put back.
    mixer->ClearFloat("SEVolume");
}

TEST_F(AudioSourceTest, TemplateSourceWithPlayOnAwakeLoadsItsClipAndGroupAndPlays) {
    auto prefab = Prefab::FromJson(nlohmann::json::parse(R"({
        "kind": "prefab",
        "root": {"name": "Jingle", "components": [
            {"type": "AudioSource", "clip": "Sounds/SE/ifx_game_start",
             "output": "Audio/Mixer/SE", "volume": 0.8, "loop": false}]}})"));
    // The document does not mention playOnAwake, so it is the default that starts the source here.
    GameObject* object = Instantiate(*prefab);
    auto* source = object->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip, nullptr);
    EXPECT_EQ(source->clip->Name(), "ifx_game_start");
    ASSERT_NE(source->output, nullptr);
    EXPECT_EQ(source->output->Name(), "SE");
    EXPECT_TRUE(source->IsPlaying());
    // The division is cut to whole steps and the extra one covers the rest: a clip of 0.35 s would
    // get 3 + 1 steps, or 0.4 s.
    Run(static_cast<int>(source->clip->Length() / 0.1f) + 1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST(AudioClockHookTest, EachEngineInTurnDrivesTheClock) {
    Audio::SetDevice(nullptr);
    for (int round = 0; round < 2; ++round) {
        Engine engine;  // the second engine must get a hook of its own
        auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->clip = AudioClip::Silent("blip", 0.15f);
        source->Play();
        // 0.1 s is inside the clip of 0.15 s and 0.2 s is past it. If the clock still hung on the
        // first engine, the source in the second round would never end.
        engine.Step(0.1f);
        EXPECT_TRUE(source->IsPlaying()) << round;
        engine.Step(0.1f);
        EXPECT_FALSE(source->IsPlaying()) << round;
    }
}

}  // namespace
}  // namespace engine
