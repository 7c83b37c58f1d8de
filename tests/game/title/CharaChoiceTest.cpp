// The choice of model and colour on the title: the saved record, the two preview models and
// the arrows, against the title scene as it ships.
#include "TitleFixture.h"

#include "game/battle/character/Character2.h"
#include "game/title/CharaSelectionData.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <nlohmann/json.hpp>

namespace game::testing {
namespace {

// Which model is shown, in which colour, and the choice's index.
struct Seen {
    std::string model;
    // The colour counts from 0 to 3 within one model.
    int material;
    // The index runs over both models: Kaeru has 0 to 3 and Usagi 4 to 7, so Usagi in colour 2 is
    // 6.
    int index;
    bool operator==(const Seen&) const = default;
};

// The test library prints a failed comparison through this operator, which it finds because it
// shares a namespace with the type.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << s.model << " colour " << s.material << " index " << s.index;
}

class CharaChoiceTest : public TitleFixture {
protected:
    void SetUp() override {
        TitleFixture::SetUp();
        StartWeb();
    }

    static bool Shown(const engine::Ref<Character2>& model) {
        // An empty reference counts as not shown, so this may be asked before the models exist.
        return model && model->GetGameObject().ActiveSelf();
    }
    // The first material of the model's body, by resource path.
    static std::string BodyMaterial(const engine::Ref<Character2>& model) {
        auto* renderer = model->bodyRenderer->GetComponent<engine::Renderer>();
        return renderer->materials.at(0)->ResourcePath();
    }
    static nlohmann::json SavedChoice() {
        return nlohmann::json::parse(engine::Prefs::GetString("charaSelectionData"));
    }
    // Meaningful only once a model is shown: with both hidden, activeChara() answers Usagi, and
    // the name here would be that of a hidden model.
    Seen Now() {
        Character2* shown = Choice().activeChara();
        return {shown->GetGameObject().Name(), Choice().selectedMaterialNum,
                Presenter().CharaChoiceIndex()};
    }
};

TEST_F(CharaChoiceTest, TheSavedRecordReadsBackAndAnUnreadableOneGivesTheDefaultsWithOneWarning) {
    // One bad member discards the whole record: colour 4 is just past the last one, and the valid
    // "Usagi" and 1 beside it are dropped as well. A missing member is no fault and brings no
    // warning.
    const struct Case {
        const char* stored;
        CharaSelectionData read;
        std::size_t warnings;
    } cases[] = {
        {nullptr, {"", 0, 0}, 0},
        {R"({"selectedModelName":"Usagi","kaeruIndex":1,"usagiIndex":3})", {"Usagi", 1, 3}, 0},
        {R"({"kaeruIndex":2})", {"", 2, 0}, 0},  // missing members keep their defaults
        {R"({"selectedModelName":"Usagi","kaeruIndex":1,"usagiIndex":4})", {"", 0, 0}, 1},
        {R"({"selectedModelName":"Kaeru","kaeruIndex":-1,"usagiIndex":0})", {"", 0, 0}, 1},
        {R"({"selectedModelName":"Usagi","kaeruIndex":"one"})", {"", 0, 0}, 1},
        {"not json at all", {"", 0, 0}, 1},
        {"[1, 2]", {"", 0, 0}, 1},
    };
    for (const Case& c : cases) {
        engine::Prefs::DeleteAll();
        if (c.stored) {
            engine::Prefs::SetString("charaSelectionData", c.stored);
        }
        // A new capture for each case keeps the warnings of one from being counted in the next.
        engine::LogCapture log;
        const CharaSelectionData read = CharaSelectionData::Load();
        const std::string label = c.stored ? c.stored : "(nothing saved)";
        EXPECT_EQ(read.selectedModelName, c.read.selectedModelName) << label;
        EXPECT_EQ(read.kaeruIndex, c.read.kaeruIndex) << label;
        EXPECT_EQ(read.usagiIndex, c.read.usagiIndex) << label;
        EXPECT_EQ(CountLines(log, "!! the saved character choice"), c.warnings) << label;
    }
    CharaSelectionData{"Usagi", 2, 1}.Save();
    // Comparing parsed values leaves the order of the members and the spacing free.
    EXPECT_EQ(SavedChoice(), nlohmann::json::parse(
                                 R"({"selectedModelName":"Usagi","kaeruIndex":2,"usagiIndex":1})"));
}

TEST_F(CharaChoiceTest, TheSavedChoiceComesBackAfterTenFramesAndTheArrowsGoRoundAllEight) {
    CharaSelectionData{"Usagi", 1, 2}.Save();
    ASSERT_TRUE(OpenTitle());
    // One frame short of the restore, neither model may be visible yet, though the colours are
    // already on.
    Frames(TitlePresenter::kRestoreCharaChoiceFrames - 1);
    EXPECT_FALSE(Shown(Choice().kaeru) || Shown(Choice().usagi)) << "nothing before ten frames";
    EXPECT_EQ(BodyMaterial(Choice().kaeru), "Materials/Chara/Kaeru_1")
        << "each model wears its saved colour from the start";
    Frames(2);
    EXPECT_TRUE(Shown(Choice().usagi));
    EXPECT_FALSE(Shown(Choice().kaeru));
    // The saved name picks the model and that model's own saved colour, so Kaeru's 1 plays no
    // part: 4 + 2 = 6.
    EXPECT_EQ(Now(), (Seen{"Usagi", 2, 6}));

    ASSERT_TRUE(ClickArrow(true));
    EXPECT_EQ(Now(), (Seen{"Usagi", 3, 7}));
    EXPECT_EQ(BodyMaterial(Choice().usagi), "Materials/Chara/Usagi_3");
    // From 7, the last choice, the right arrow wraps to 0 and changes the model; the left arrow
    // then goes from 0 back to 7.
    ASSERT_TRUE(ClickArrow(true));
    EXPECT_EQ(Now(), (Seen{"Kaeru", 0, 0}));
    EXPECT_FALSE(Shown(Choice().usagi)) << "one model at a time";
    EXPECT_EQ(BodyMaterial(Choice().kaeru), "Materials/Chara/Kaeru_0");
    ASSERT_TRUE(ClickArrow(false));
    EXPECT_EQ(Now(), (Seen{"Usagi", 3, 7}));
    // Every change is saved: the next visit starts where this one left off.
    EXPECT_EQ(SavedChoice(), nlohmann::json::parse(
                                 R"({"selectedModelName":"Usagi","kaeruIndex":0,"usagiIndex":3})"));

    // A second press within ten frames of the first is dropped.
    auto& right = PartOf<engine::Button>(View()->charaSelectionRefs, "kukagi migi");
    // Lets the pause started by the last arrow press run out, so that the next press counts.
    Frames(TitlePresenter::kArrowThrottleFrames + 1);
    right.Click();
    Frames(TitlePresenter::kArrowThrottleFrames - 1);
    right.Click();
    // The first press goes from 7 to 0. Had the second counted too, this would be Kaeru in colour
    // 1, index 1.
    EXPECT_EQ(Now(), (Seen{"Kaeru", 0, 0}));
}

TEST_F(CharaChoiceTest, AFirstRunOrAnUnreadableSaveShowsTheFirstModelInItsFirstColour) {
    // The cast gives both list entries the type const char*; a bare nullptr has a type of its own,
    // and the list would not compile.
    for (const char* stored : {static_cast<const char*>(nullptr), "{\"usagiIndex\": 9"}) {
        Restart();
        StartWeb();
        if (stored) {
            engine::Prefs::SetString("charaSelectionData", stored);
        }
        // The capture has to start before the title opens, since the saved choice is read after
        // that.
        engine::LogCapture log;
        ASSERT_TRUE(OpenTitle());
        Frames(TitlePresenter::kRestoreCharaChoiceFrames + 1);
        EXPECT_EQ(Now(), (Seen{"Kaeru", 0, 0})) << (stored ? stored : "first run");
        EXPECT_TRUE(Shown(Choice().kaeru));
        EXPECT_EQ(BodyMaterial(Choice().kaeru), "Materials/Chara/Kaeru_0");
        EXPECT_EQ(CountLines(log, "!! the saved character choice"), stored ? 1u : 0u);
        // This concerns the first run only; in the other pass the key is there because the test
        // wrote it.
        EXPECT_FALSE(engine::Prefs::HasKey("charaSelectionData") && !stored)
            << "nothing is saved before the player chooses";
    }
}

TEST_F(CharaChoiceTest, APreviewStandsStillInTheRunningPoseAndWithBothHiddenTheChoiceIsUsagi) {
    ASSERT_TRUE(OpenTitle());
    Frames(1);
    EXPECT_EQ(Choice().activeChara(), Choice().usagi.Get()) << "both hidden";
    // The restore has now happened and Kaeru is visible, which the two arrow presses rely on.
    Frames(TitlePresenter::kRestoreCharaChoiceFrames + 1);
    // Shown, hidden, shown again: showing rewinds the animator, so the pose is taken anew.
    ASSERT_TRUE(ClickArrow(false));
    ASSERT_TRUE(ClickArrow(true));
    ASSERT_TRUE(Shown(Choice().kaeru));
    // The pose is taken over the following frames, so it is read only after a few have passed.
    Frames(3);
    engine::Animator* pose = Choice().kaeru->animator->Runtime();
    ASSERT_NE(pose, nullptr);
    EXPECT_EQ(pose->CurrentStateName(), "Run");
    EXPECT_EQ(pose->Speed(), 0.0f);
    const double at = pose->NormalizedTime();
    Frames(10);
    EXPECT_EQ(pose->CurrentStateName(), "Run");
    // Exact equality is meant here: at speed 0 the time must not move at all in ten frames.
    EXPECT_EQ(pose->NormalizedTime(), at) << "standing still";
    // The object is active and visible while its character component is switched off, so the two
    // states must be kept apart.
    EXPECT_FALSE(Choice().kaeru->Enabled()) << "a preview is no battle character";
}

}  // namespace
}  // namespace game::testing
