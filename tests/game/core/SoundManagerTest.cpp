/*
 * Drives the sound manager by stepping frames and then reading back the audio sources, the mixer,
 * the saved preferences and the log. The fixture tests get their manager from MakeManager, which
 * fills its lists before activation. The sources are reached through static functions, not through
 * a manager object. The scene change test depends on this, because it looks at them while no
 * manager exists.
 */
#include "game/core/SoundManager.h"

#include "CoreFixture.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"

#include <filesystem>
#include <set>

namespace game {
namespace {

using engine::AudioClip;
using engine::GameObject;

class SoundManagerTest : public CoreFixture {
protected:
    // Fields are filled while the object is inactive, so whatever the manager does on activation
    // already finds its mixer, lists and index. A negative `bgmIndex` stands for a random pick
    // from the list.
    SoundManager* MakeManager(std::vector<SoundInfo> bgm, std::vector<SoundInfo> env = {},
                              int bgmIndex = 0) {
        GameObject* object = GameObject::Create("SoundManager");
        object->SetActive(false);
        auto* manager = object->AddComponent<SoundManager>();
        manager->mixer = mixer;
        manager->bgmList = std::move(bgm);
        manager->envList = std::move(env);
        manager->bgmIndex = bgmIndex;
        object->SetActive(true);
        return manager;
    }
    // Thirty silent seconds outlast every wait in these tests, so a track that has stopped was
    // stopped by the manager and did not simply run out.
    static SoundInfo Music(const char* name, float volume = 1.0f) {
        return SoundInfo{AudioClip::Silent(name, 30.0f), volume, 0.0f};
    }

    // Built anew with each fixture object, so levels set in one test do not carry over into the
    // next.
    std::shared_ptr<engine::AudioMixer> mixer = engine::AudioMixer::FromJson(
        nlohmann::json::parse(engine::Resources::ReadText("Audio/Mixer", ".json").value()));
};

TEST(SoundLevelsTest, LevelsMapToDecibels) {
    struct Case {
        float level, db;
    };
    // The inputs 0.5, 0.8 and 1 fit 40 * (level - 1): 0.8 gives -8 dB. Zero does not fit, as that
    // would give -40, so silence is a case of its own at -80. Inputs outside 0 to 1 give the same
    // result as the nearer end.
    for (const Case c : {Case{0.0f, -80.0f}, Case{-0.5f, -80.0f}, Case{0.5f, -20.0f},
                         Case{0.8f, -8.0f}, Case{1.0f, 0.0f}, Case{1.7f, 0.0f}}) {
        EXPECT_FLOAT_EQ(SoundManager::LevelToDecibels(c.level), c.db) << c.level;
    }
}

TEST_F(SoundManagerTest, TheMasterVolumeDefaultsTo08AndIsSavedLimitedToOne) {
    // Read before a manager exists, so this is the default. One frame with a manager then writes
    // it to the preferences and to the mixer.
    EXPECT_FLOAT_EQ(SoundManager::GetSavedMasterVolume(), 0.8f);
    SoundManager* manager = MakeManager({Music("title")});
    Frames(1);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("MasterVolume"), 0.8f);
    EXPECT_FLOAT_EQ(*mixer->GetFloat("MasterVolume"), -8.0f);
    // The limit applies before saving: 1.7 is stored as 1.0, not merely played at 0 dB.
    manager->SetMasterVolume(1.7f);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("MasterVolume"), 1.0f);
    EXPECT_FLOAT_EQ(*mixer->GetFloat("MasterVolume"), 0.0f);
    manager->SetMasterVolume(0.0f);
    EXPECT_FLOAT_EQ(*mixer->GetFloat("MasterVolume"), -80.0f);
    // Channel levels and mutes follow their settings.
    manager->seVolumeInfo.volume.SetValue(0.5f);
    EXPECT_FLOAT_EQ(*mixer->GetFloat("SEVolume"), -20.0f);
    manager->bgmVolumeInfo.mute.SetValue(true);
    EXPECT_TRUE(SoundManager::BgmSource()->mute);
}

TEST_F(SoundManagerTest, AnEleventhEffectWhileTenPlayGetsNone) {
    SoundManager* manager = MakeManager({Music("title")});
    Frames(1);
    std::set<engine::AudioSource*> used;
    for (int i = 0; i < 10; ++i) {
        // A set counts distinct sources, so a source that was handed out twice would leave its
        // size below 10.
        used.insert(manager->PlaySE("sfx_cheer"));
    }
    EXPECT_EQ(used.size(), 10u);
    EXPECT_EQ(manager->PlaySE("sfx_tap"), nullptr);
    EXPECT_EQ(log.Count("Not available an audio resource in ready."), 1u);
    // The refused call must not have taken over a source: all of them still play the first clip.
    for (auto* source : SoundManager::SeSources()) {
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_EQ(source->clip->Name(), "sfx_cheer");
    }
    // Once they have played out, the pool is free again.
    Frames(90);
    // Ninety frames are 3 s at 30 frames per second, which has to outlast the cheer clip.
    EXPECT_NE(manager->PlaySE("sfx_tap"), nullptr);
}

TEST_F(SoundManagerTest, AMissingEffectIsReportedEveryTimeButLookedUpOnce) {
    ScratchResources scratch;
    SoundManager* manager = MakeManager({Music("title")});
    EXPECT_EQ(manager->PlaySE("sfx_new"), nullptr);
    // The clip appears afterwards: the manager keeps what it found the first time.
    std::filesystem::create_directories(scratch.Root() / "Sounds/SE");
    // A real clip under the missing name would make a second look-up succeed, so the null below
    // shows that the failed result was kept.
    std::filesystem::copy_file(
        std::filesystem::path(RINGOUT_SOURCE_RESOURCES_DIR) / "Sounds/SE/sfx_tap.wav",
        scratch.Root() / "Sounds/SE/sfx_new.wav");
    EXPECT_EQ(manager->PlaySE("sfx_new"), nullptr);
    EXPECT_EQ(log.Count("Could not find se : sfx_new"), 2u);
}

TEST_F(SoundManagerTest, EffectsOnATargetReuseTheSourceOfTheSameName) {
    SoundManager* manager = MakeManager({Music("title")});
    GameObject* chara = GameObject::Create("Chara");
    auto* first = manager->PlaySE("sfx_grab", 1.0f, chara);
    ASSERT_NE(first, nullptr);
    // Same target and same name give the same source, with the new volume applied to it. A
    // different name adds a second source component to the target.
    EXPECT_EQ(manager->PlaySE("sfx_grab", 0.5f, chara), first);
    EXPECT_FLOAT_EQ(first->volume, 0.5f);
    auto* second = manager->PlaySE("sfx_throw", 1.0f, chara);
    EXPECT_NE(second, first);
    EXPECT_EQ(chara->GetComponents<engine::AudioSource>().size(), 2u);
    // The effects channel's mute reaches target sources too.
    Frames(1);
    manager->seVolumeInfo.mute.SetValue(true);
    EXPECT_TRUE(first->mute && second->mute);
}

TEST_F(SoundManagerTest, MusicChoiceAndAMissingNamedTrack) {
    SoundManager* manager = MakeManager({Music("a"), Music("b", 0.6f), Music("c")}, {}, -1);
    Frames(1);
    ASSERT_TRUE(SoundManager::IsBgmPlaying());
    std::set<std::string> picked;
    // If the three tracks are equally likely, 60 picks miss a given one with a chance of (2/3)^60,
    // about 3 in 10^11, so this does not fail by bad luck.
    for (int i = 0; i < 60; ++i) {
        manager->PlayBGM();
        picked.insert(SoundManager::BgmSource()->clip->Name());
    }
    EXPECT_EQ(picked, (std::set<std::string>{"a", "b", "c"}));

    manager->bgmIndex = 1;
    // A track played by name is not in the list, yet it takes its volume from the entry at
    // `bgmIndex`: entry 1 is "b" with 0.6.
    manager->PlayBGM("bgm_battle");
    EXPECT_EQ(SoundManager::BgmSource()->clip->Name(), "bgm_battle");
    EXPECT_FLOAT_EQ(SoundManager::BgmSource()->volume, 0.6f);
    manager->PlayBGM("bgm_nothing");
    EXPECT_TRUE(log.Contains("Could not find bgm : bgm_nothing"));
    EXPECT_TRUE(SoundManager::IsBgmPlaying());
    EXPECT_EQ(SoundManager::BgmSource()->clip->Name(), "bgm_battle");

    // An index past the list fails in the log and leaves the music alone.
    manager->bgmIndex = 7;
    manager->PlayBGM();
    EXPECT_EQ(SoundManager::BgmSource()->clip->Name(), "bgm_battle");
}

TEST_F(SoundManagerTest, MusicPlaysOnThroughSceneChangesAndAmbienceSourcesAreReused) {
    const auto crowd = [] { return SoundInfo{AudioClip::Silent("crowd", 30.0f), 0.6f, 0.0f}; };
    MakeManager({Music("title")}, {crowd(), crowd(), crowd()});
    Frames(1);
    ASSERT_EQ(SoundManager::EnvSources().size(), 3u);
    auto* ambience = SoundManager::EnvSources()[0];
    EXPECT_TRUE(ambience->IsPlaying());
    // The volume climbs 0.01 a frame. The tolerance of 0.02 allows for the extra frame stepped
    // before this.
    Frames(30);  // 1 s fades in by 0.3
    EXPECT_NEAR(ambience->volume, 0.3f, 0.02f);
    Frames(30);
    EXPECT_FLOAT_EQ(ambience->volume, 0.6f);

    // The scene change takes the manager with it and stops the ambience, while the music source
    // plays on.
    engine.CreateScene("Blank");
    EXPECT_FALSE(SoundManager::HasInstance());
    EXPECT_TRUE(SoundManager::IsBgmPlaying());
    EXPECT_FALSE(ambience->IsPlaying());
    Frames(2);
    // One ambience entry now meets three existing sources: the first is used again, the others
    // stay silent, and no fourth is made.
    MakeManager({Music("battle")}, {crowd()});
    Frames(1);
    EXPECT_EQ(SoundManager::BgmSource()->clip->Name(), "battle");
    EXPECT_EQ(SoundManager::EnvSources().size(), 3u);
    EXPECT_TRUE(SoundManager::EnvSources()[0]->IsPlaying());
    EXPECT_FALSE(SoundManager::EnvSources()[1]->IsPlaying());
}

}  // namespace
}  // namespace game
