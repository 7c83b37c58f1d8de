// The title's menu buttons and settings panel: the panels they open and close, the master
// volume, the language switch that every label follows at once, and the version.
#include "TitleFixture.h"

#include "game/battle/presentation/FlagItemUIContent.h"
#include "game/core/LocalizationManager.h"
#include "game/core/LocalizedComponents.h"
#include "game/core/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Slider.h"

namespace game::testing {
namespace {

// Opens the real title scene against the local web service, presses widgets found by name, and
// checks the result in panel state, audio sources, saved preferences and label text. The tests
// wait for the start-up to finish before touching anything, then let frames pass before a press.
// The language lives in a singleton that outlasts a test, so it is set to Japanese before and
// after each one.
class TitleMenusTest : public TitleFixture {
protected:
    void SetUp() override {
        // The fixture comes first: it fills the web configuration and resets the API client, and
        // StartWeb then uses both.
        TitleFixture::SetUp();
        LocalizationManager::I().Language.SetValue(LangType::Japanese);
        StartWeb();
    }
    void TearDown() override {
        // The fixture resets no language, so an English switch would otherwise carry into the next
        // test of this process.
        LocalizationManager::I().Language.SetValue(LangType::Japanese);
        TitleFixture::TearDown();
    }

    // Steps one frame more than the throttle, so a press right after another still counts. A
    // failed ASSERT leaves only this helper, and the calling test goes on.
    void Press(engine::Button& button) {
        Frames(TitlePresenter::kButtonThrottleFrames + 1);
        ASSERT_TRUE(button.Click());
    }
    ObjectReferences& Settings() { return *View()->settingRefs; }
    engine::Button& SettingsButton(const char* name) {
        return TitlePart<engine::Button>(Settings(), name);
    }
    // Effect sources playing the button tap now.
    static int TapsPlaying() {
        int playing = 0;
        for (engine::AudioSource* source : SoundManager::SeSources()) {
            // The whole condition adds 0 or 1. A source without a clip adds 0 and its clip name is
            // not read.
            playing += source->IsPlaying() && source->clip && source->clip->Name() == "ifx_btn_tap";
        }
        return playing;
    }
    std::vector<LocalizedTextLabel*> Labels() {
        std::vector<LocalizedTextLabel*> all;
        for (const auto& root : engine.ActiveScene().Roots()) {
            // The true argument takes in inactive objects, so labels of closed panels are checked
            // too.
            for (auto* label : root->GetComponentsInChildren<LocalizedTextLabel>(true)) {
                all.push_back(label);
            }
        }
        return all;
    }
    // Labels that show something other than their key's text in `language`. A label under a
    // panel hidden before it woke takes its text when the panel first shows.
    std::vector<std::string> Mismatched(LangType language) {
        const auto& table = LocalizationManager::I().Table()->dataList;
        std::vector<std::string> wrong;
        for (LocalizedTextLabel* label : Labels()) {
            if (!label->HasAwoken()) {
                continue;
            }
            const auto item = std::find_if(table.begin(), table.end(),
                                           [&](const auto& i) { return i.key == label->key; });
            // A key missing from the table gives a text no label is expected to show, so the label
            // is reported rather than passed over.
            const std::string want = item == table.end()             ? "(no such key)"
                                     : language == LangType::English ? item->en
                                                                     : item->ja;
            // A label with no target counts as wrong as well. The object name and key end up in
            // the failure message.
            if (!label->target || label->target->text != want) {
                wrong.push_back(label->GetGameObject().Name() + ": " + label->key);
            }
        }
        return wrong;
    }
};

TEST_F(TitleMenusTest, EachMenuButtonOpensItsPanelWithATapAndEachCloseButtonHidesIt) {
    ASSERT_TRUE(OpenTitleAndWaitForStartup());
    Start2View& view = *View();
    // Two panels with two closers each make four rounds of open and close.
    const struct Case {
        engine::Button* open;
        engine::Ref<ObjectReferences> panel;
        std::vector<std::string> closers;
    } cases[] = {
        {view.openSettingButton.Get(),
         view.settingRefs,
         {"Setting CloseButton", "Setting CloseButton Back"}},
        {view.openFlagsButton.Get(),
         view.flagsSelectionRefs,
         {"Flags CloseButton", "Flags CloseButton Back"}},
    };
    for (const Case& c : cases) {
        for (const std::string& closer : c.closers) {
            Frames(30);  // the last tap has ended
            Press(*c.open);
            EXPECT_TRUE(c.panel->GetGameObject().ActiveSelf()) << closer;
            // Exactly one source must play: 0 means a silent button, 2 an earlier tap still
            // sounding.
            EXPECT_EQ(TapsPlaying(), 1) << closer;
            Press(TitlePart<engine::Button>(*c.panel, closer));
            EXPECT_FALSE(c.panel->GetGameObject().ActiveSelf()) << closer;
        }
    }
    Frames(30);
    Press(*view.openRankingButton);
    EXPECT_EQ(TapsPlaying(), 1);
}

TEST_F(TitleMenusTest, TheVolumeSliderStartsAtTheSavedLevelAndSetsAndSavesEveryChange) {
    // Saved before the scene opens, because the slider takes its starting value from it.
    engine::Prefs::SetFloat("MasterVolume", 0.3f);
    ASSERT_TRUE(OpenTitleAndWaitForStartup());
    auto& slider = TitlePart<engine::Slider>(Settings(), "Onryou Slider");
    EXPECT_FLOAT_EQ(slider.Value(), 0.3f);
    const auto& mixer = SoundManager::I()->mixer;
    // The scale is not plain 20 * log10(level), which would give about -6 dB at 0.5 and no finite
    // value at 0.
    for (const auto& [level, decibels] : {std::pair{0.5f, -20.0f}, {0.0f, -80.0f}, {1.0f, 0.0f}}) {
        slider.SetValue(level);
        // The default of -1 is no slider level, so a value that was not saved can't pass.
        EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("MasterVolume", -1.0f), level);
        EXPECT_FLOAT_EQ(*mixer->GetFloat("MasterVolume"), decibels) << level;
    }
    EXPECT_EQ(TitlePart<engine::Text>(Settings(), "Label version num").text,
              engine::Application::Version());
}

TEST_F(TitleMenusTest, TheLanguageButtonsSwitchEveryLabelAndEveryOwnedFlagNameAtOnce) {
    ASSERT_TRUE(OpenTitleAndWaitForStartup());
    Press(*View()->openSettingButton);
    // Guards the checks below: with no labels found, the list of mismatches would be empty and
    // pass.
    EXPECT_GT(Labels().size(), 20u);
    EXPECT_EQ(Mismatched(LangType::Japanese), std::vector<std::string>{});
    // Reads the cells anew at each call, so the same lambda serves before and after the switch.
    auto ownedNames = [&] {
        std::vector<std::string> names;
        for (const auto& cell : Presenter().FlagItems()) {
            if (cell->Acquired()) {
                names.push_back(cell->nameLabel->text);
            }
        }
        return names;
    };
    EXPECT_EQ(ownedNames(),
              (std::vector<std::string>{"日の丸", "白旗", "若葉", "練習の旗 1", "練習の旗 2",
                                        "練習の旗 3", "練習の旗 4", "練習の旗 5"}));

    Press(SettingsButton("Button english"));
    EXPECT_EQ(LocalizationManager::CurrentLang(), LangType::English);
    EXPECT_EQ(engine::Prefs::GetInt("langtype"), 2);
    EXPECT_EQ(Mismatched(LangType::English), std::vector<std::string>{})
        << "hidden panels included";
    // The same eight flags in the same order show that only the language changed.
    EXPECT_EQ(ownedNames(), (std::vector<std::string>{"Rising Sun", "White Flag", "Young Leaf",
                                                      "Practice Flag 1", "Practice Flag 2",
                                                      "Practice Flag 3", "Practice Flag 4",
                                                      "Practice Flag 5"}));
    EXPECT_TRUE(Settings().GetGameObject().ActiveSelf()) << "the panel stays open";

    // Switching back covers the other direction, from labels that are already awake and in
    // English.
    Press(SettingsButton("Button nihongo"));
    EXPECT_EQ(LocalizationManager::CurrentLang(), LangType::Japanese);
    EXPECT_EQ(Mismatched(LangType::Japanese), std::vector<std::string>{});
}

}  // namespace
}  // namespace game::testing
