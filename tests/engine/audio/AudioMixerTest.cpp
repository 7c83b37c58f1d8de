/*
 * Checks the mixer's group tree, its volume parameters in decibels, and the gain a group gets from
 * both. GameMixer loads the game's own mixer document for the first two tests; the third loads the
 * mixer and its groups through Resources. The last test gives FromJson broken documents and looks
 * for the reason in the exception.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/core/Resources.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The root is set first because the path is resolved against it. Callers count on volumes that
// start at 0 dB.
std::shared_ptr<AudioMixer> GameMixer() {
    Resources::SetRoot(RINGOUT_SOURCE_RESOURCES_DIR);
    auto mixer = AudioMixer::FromResource("Audio/Mixer");
    EXPECT_NE(mixer, nullptr);
    return mixer;
}

TEST(AudioMixerTest, GameMixerHasTheThreeGroupsUnderAMasterAndTheirParameters) {
    auto mixer = GameMixer();
    for (const char* name : {"BGM", "SE", "Env"}) {
        auto groups = mixer->FindMatchingGroups(name);
        ASSERT_EQ(groups.size(), 1u) << name;
        // The two paths differ: Path is the place in the group tree, while ResourcePath is the
        // address to load by and leaves out the master.
        EXPECT_EQ(groups[0]->Path(), std::string("Master/") + name);
        EXPECT_EQ(groups[0]->ResourcePath(), std::string("Audio/Mixer/") + name);
    }
    for (const char* p : {"MasterVolume", "BGMVolume", "SEVolume", "EnvVolume"}) {
        EXPECT_EQ(mixer->GetFloat(p), 0.0f) << p;
    }
    EXPECT_FALSE(mixer->GetFloat("Volume"));
    // An unknown name is refused and does not add a parameter.
    EXPECT_FALSE(mixer->SetFloat("Volume", -3.0f));
}

TEST(AudioMixerTest, GroupGainMultipliesTheDecibelsOfTheGroupAndEveryGroupAbove) {
    auto mixer = GameMixer();
    auto se = mixer->Group("SE");
    auto bgm = mixer->Group("BGM");
    ASSERT_TRUE(mixer->SetFloat("MasterVolume", -20.0f));
    ASSERT_TRUE(mixer->SetFloat("SEVolume", -6.0f));
    // Decibels become a factor by 10^(dB/20): -20 gives 0.1 and -6 gives 0.501187. Adding the
    // decibels first, -26 in all, would give the same product.
    EXPECT_NEAR(se->Gain(), 0.1f * 0.501187f, 1e-5);
    EXPECT_NEAR(bgm->Gain(), 0.1f, 1e-6);  // untouched sibling hears only the master

    struct Case {
        float db;
        float linear;
    };
    // From -80 dB down the gain is exactly silence. The formula alone would give 0.0001 at -80,
    // which the tolerance of 1e-5 tells apart from 0. Values above 0 dB are not cut off: 6 dB
    // nearly doubles the level.
    for (auto [db, linear] : {Case{0.0f, 1.0f}, Case{-40.0f, 0.01f}, Case{-80.0f, 0.0f},
                              Case{-120.0f, 0.0f}, Case{6.0f, 1.995262f}}) {
        mixer->SetFloat("MasterVolume", db);
        EXPECT_NEAR(mixer->Group("Master")->Gain(), linear, 1e-5) << db;
    }
    EXPECT_FALSE(mixer->SetFloat("SEVolume", std::nanf("")));
    // Clearing drops the -6 set above and brings back the document's 0 dB.
    EXPECT_TRUE(mixer->ClearFloat("SEVolume"));
    EXPECT_EQ(mixer->GetFloat("SEVolume"), 0.0f);
}

TEST(AudioMixerTest, GroupsAreResourcesThatShareTheirMixer) {
    Resources::SetRoot(RINGOUT_SOURCE_RESOURCES_DIR);
    auto se = Resources::Load<AudioMixerGroup>("Audio/Mixer/SE");
    auto mixer = Resources::Load<AudioMixer>("Audio/Mixer");
    ASSERT_TRUE(se && mixer);
    // It must be the same object and not an equal copy, or a volume set on the mixer would not
    // reach groups loaded by path.
    EXPECT_EQ(&se->Mixer(), mixer.get());
    EXPECT_EQ(Resources::Load<AudioMixerGroup>("Audio/Mixer/Nope"), nullptr);
    EXPECT_EQ(Resources::Load<AudioMixerGroup>("Audio/Missing/SE"), nullptr);
}

TEST(AudioMixerTest, MalformedDocumentsAreRefusedWithTheReason) {
    using nlohmann::json;
    struct Case {
        const char* document;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"groups": [{"name": "Master"}]})", "kind"},
        {R"({"kind": "audioMixer"})", "groups"},
        {R"({"kind": "audioMixer", "groups": [{"parent": "x"}]})", "name"},
        {R"({"kind": "audioMixer", "groups": [{"name": "A", "parent": "B"}]})", "parent"},
        {R"({"kind": "audioMixer", "groups": [{"name": "A"}, {"name": "A"}]})", "twice"},
        {R"({"kind": "audioMixer", "groups": [{"name": "A", "volume": "V"}]})", "exposed"},
        {R"({"kind": "audioMixer", "parameters": {"V": "loud"}, "groups": [{"name": "A"}]})",
         "decibels"},
    };
    for (const auto& c : cases) {
        try {
            // The texts are all valid JSON, so a throw comes from the mixer's own checks. An
            // exception of another type is not caught here and fails the test.
            AudioMixer::FromJson(json::parse(c.document));
            ADD_FAILURE() << "accepted " << c.document;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace engine
