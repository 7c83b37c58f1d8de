// The title as the client draws it once its start-up has talked to the web service, and as it
// sounds through the window build's mixer device.
#include "ScreenChecks.h"

#include "tests/engine/window/WindowFixture.h"
#include "tests/game/title/TitleFixture.h"

#include "game/battle/character/Character2.h"
#include "game/battle/presentation/FlagItemUIContent.h"
#include "game/core/Game.h"
#include "game/core/LocalizationManager.h"
#include "game/core/SoundManager.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/platform/ShareSheet.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/SdlMixerDevice.h"
#include "engine/window/SdlShareSheet.h"
#include "engine/window/WindowHost.h"

#include <SDL2/SDL.h>

#include <map>

namespace game::testing {
namespace {

// The title against the reference web service, drawn in a hidden window.
class TitleScreenTest : public TitleFixture {
protected:
    // The language lives in a manager shared by the tests, so it goes back to Japanese here
    // whichever language a test ended in. The fixture is torn down while the window is still
    // attached, then the window is detached and destroyed. The host is null when no window could
    // be opened, as in a skipped test.
    void TearDown() override {
        LocalizationManager::I().Language.SetValue(LangType::Japanese);
        TitleFixture::TearDown();
        if (host_) {
            host_->Detach();
            host_.reset();
        }
        engine::UiSystem::Reset();
    }

    // Opens the hidden window and ties the engine and the UI to it. False means that no window
    // could be opened; the host then stays null and the caller skips its test. The tests call this
    // before the title is opened, so that the title's widgets are laid out and drawn in a window
    // of the size asked for.
    bool OpenWindow(int width, int height) {
        engine::UseTestDesktop();
        engine::UiSystem::Reset();
        engine::WindowOptions options;
        options.width = width;
        options.height = height;
        options.hidden = true;
        host_ = engine::WindowHost::Open(options);
        if (!host_) {
            return false;
        }
        host_->Attach(engine);
        engine::UiSystem::Install(engine);
        return true;
    }

    // The path is relative to the panel. A path that leads nowhere throws with its text, so a
    // renamed scene object shows up by name in the test's failure instead of as a null pointer.
    static engine::GameObject& Below(ObjectReferences& panel, const char* path) {
        engine::Transform* found = panel.GetTransform().Find(path);
        if (!found) {
            throw std::runtime_error(std::string("nothing at ") + path);
        }
        return found->GetGameObject();
    }
    // The widget must sit on an object with a RectTransform, since the lookup is not checked. The
    // rectangle is in screen pixels, the same coordinates the tests pass to GetPixel.
    static engine::Rect RectOf(const engine::Component& widget) {
        return widget.GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
    }
    static engine::Rect RectOf(engine::GameObject& object) {
        return object.GetComponent<engine::RectTransform>()->ScreenRect();
    }
    // The image's own colour, a little in from its left edge at half height (clear of a
    // centred label).
    static ::testing::AssertionResult ShowsItsColour(const engine::Texture2D& shot,
                                                     engine::GameObject& object) {
        // The sample lies 4% of the width plus 2 pixels from the left edge: for an image at x 50
        // and 100 wide, that is x 56. The fixed 2 pixels keep a narrow image from being sampled on
        // its very edge.
        const engine::Rect r = RectOf(object);
        const engine::Color32 drawn = shot.GetPixel(static_cast<int>(r.x + r.width * 0.04f + 2),
                                                    static_cast<int>(r.y + r.height * 0.5f));
        auto result = Near(drawn, object.GetComponent<engine::Image>()->color);
        // The name is added to a failure only, so the message tells which object had the wrong
        // colour.
        return result ? result : result << " in " << object.Name();
    }
    // Pixels across the middle of a label's rectangle far from `background`: its letters.
    static int Ink(const engine::Texture2D& shot, const engine::Rect& r, glm::vec4 background) {
        const engine::Color32 bg = engine::ToColor32(background);
        int ink = 0;
        // Only the middle 40% of the height is read, and every second row of it. A rectangle at y
        // 100 and 50 high is read from row 115 up to row 133, ten rows in all, so the count is a
        // measure to compare with a threshold and not the full number of letter pixels.
        for (int y = static_cast<int>(r.y + r.height * 0.3f); y < r.y + r.height * 0.7f; y += 2) {
            for (int x = static_cast<int>(r.x); x < r.XMax(); ++x) {
                const engine::Color32 c = shot.GetPixel(x, y);
                // The differences of the three channels are summed and must exceed 150. A pixel 50
                // away in each channel gives exactly 150 and does not count, which keeps faint
                // edges and shading out. The comparison adds 0 or 1.
                ink += std::abs(c.r - bg.r) + std::abs(c.g - bg.g) + std::abs(c.b - bg.b) > 150;
            }
        }
        return ink;
    }
    // The texts shown anywhere in the title now that hold Japanese, but the player's own
    // nickname.
    std::vector<std::string> JapaneseShown() {
        std::vector<std::string> found;
        for (const auto& root : engine.ActiveScene().Roots()) {
            for (auto* text : root->GetComponentsInChildren<engine::Text>(false)) {
                const std::string plain = text->PlainText();
                const bool japanese = std::any_of(plain.begin(), plain.end(), [](char c) {
                    // In UTF-8 the kana start with the byte 0xE3 and the common kanji with 0xE4 to
                    // 0xE9, while ASCII, accented Latin and continuation bytes all lie lower. The
                    // cast matters: where char is signed these bytes are negative and the
                    // comparison would never hold. Other scripts with high lead bytes count as
                    // Japanese here too.
                    return static_cast<unsigned char>(c) >= 0xE3;
                });
                if (japanese && text != View()->inputField->textComponent.Get()) {
                    // Each entry carries the object's name, so comparing the list with an empty
                    // one prints exactly which labels were left untranslated.
                    found.push_back(text->GetGameObject().Name() + ": " + plain);
                }
            }
        }
        return found;
    }
    // Waits out the button throttle first, so that a press just before this one cannot swallow the
    // click, and then runs two frames for the result to be drawn. A failed assertion leaves only
    // this helper; the calling test goes on.
    void Press(engine::Button& button) {
        Frames(TitlePresenter::kButtonThrottleFrames + 1);
        ASSERT_TRUE(button.Click());
        Frames(2);
    }

    std::unique_ptr<engine::WindowHost> host_;
};

TEST_F(TitleScreenTest, TheStartButtonNicknameFieldAndBackdropShowInTheirColours) {
    if (!OpenWindow(720, 1280)) {
        GTEST_SKIP() << "no display for a window (run under xvfb-run)";
    }
    // The service has to be running before the title opens, because the title's start-up talks to
    // it.
    StartWeb();
    ASSERT_TRUE(OpenTitleAndWaitForStartup());
    Frames(2);
    auto shot = Shot("title-720x1280.png");
    ASSERT_TRUE(shot);
    Start2View& view = *View();

    // Inside each widget, clear of the text on it: its image's colour.
    auto rectOf = [](engine::Component& widget) {
        return widget.GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
    };
    // Samples 5% in from the left edge at half height. The width check backs this up: above 100
    // pixels, 5% is at least 5 pixels, clear of the border. The expected colours are read from the
    // live widgets, so a restyled title still passes as long as it is drawn as set.
    auto inside = [&](engine::Component& widget) {
        const engine::Rect r = rectOf(widget);
        EXPECT_GT(r.width, 100.0f);
        return shot->GetPixel(static_cast<int>(r.x + r.width * 0.05f),
                              static_cast<int>(r.y + r.height * 0.5f));
    };
    auto imageColour = [](engine::Component& widget) {
        return widget.GetGameObject().GetComponent<engine::Image>()->color;
    };
    EXPECT_TRUE(Near(inside(*view.startButton), imageColour(*view.startButton)));
    EXPECT_TRUE(Near(inside(*view.inputField), imageColour(*view.inputField)));
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    // The pixel near the corner has to be free of widgets, since it is compared with the camera's
    // plain background.
    EXPECT_TRUE(Near(shot->GetPixel(5, 5), camera->backgroundColor));
    // The label on the button is drawn over it.
    const engine::Rect button = rectOf(*view.startButton);
    // Counts nearly white pixels along a single row through the button's middle. All three
    // channels must be above 230, so the label has to stay close to white for this check to work.
    int lit = 0;
    for (int x = static_cast<int>(button.x); x < static_cast<int>(button.XMax()); ++x) {
        const engine::Color32 c =
            shot->GetPixel(x, static_cast<int>(button.y + button.height * 0.5f));
        lit += (c.r > 230 && c.g > 230 && c.b > 230) ? 1 : 0;
    }
    EXPECT_GT(lit, 10) << "white text across the button's middle";
}

// The title scene's own sound manager starts its music, and the start button its effect, on
// channels of the SDL mixer (a silent dummy driver under test).
TEST_F(TitleScreenTest, TheTitleMusicAndTheStartEffectPlayThroughTheMixer) {
    if (!OpenWindow(450, 800)) {
        GTEST_SKIP() << "no display for a window (run under xvfb-run)";
    }
    // The cast gives null when some other audio device is in place, and the test is then skipped,
    // not failed. The real mixer is needed because the checks below ask it for channels and their
    // volume.
    auto* mixer = dynamic_cast<engine::SdlMixerDevice*>(&engine::Audio::Device());
    if (!mixer) {
        GTEST_SKIP() << "no sound device for the mixer";
    }
    StartWeb();
    ASSERT_TRUE(OpenTitleAndWaitForStartup());
    engine::AudioSource* music = SoundManager::BgmSource();
    ASSERT_NE(music, nullptr) << "the title holds a sound manager";
    ASSERT_TRUE(music->clip);
    EXPECT_EQ(music->clip->Name(), "bgm_title");
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(music->loop);
    // A voice that the source holds is not enough: the mixer itself must have given it a channel,
    // and with a volume above 0.
    EXPECT_GE(mixer->Channel(music->Voice()), 0) << "on a channel of the mixer";
    EXPECT_GT(mixer->ChannelVolume(music->Voice()), 0) << "audible at the saved volume";

    // The online flag is static and outlives this test, so its value is kept for the click and put
    // back right after the frame that handles it.
    const bool online = Game::isOnline;
    Game::isOnline = false;
    ASSERT_TRUE(View()->startButton->Click());
    Frames(1);
    Game::isOnline = online;
    // The effect may be on any of the effect sources, so it is looked up by its clip's name, and
    // only among those playing now. That is why just one frame runs after the click.
    engine::AudioSource* effect = nullptr;
    for (engine::AudioSource* source : SoundManager::SeSources()) {
        if (source->IsPlaying() && source->clip && source->clip->Name() == "ifx_game_start") {
            effect = source;
        }
    }
    ASSERT_NE(effect, nullptr) << "the start effect plays";
    EXPECT_GE(mixer->Channel(effect->Voice()), 0);
}

// The character choice, the settings panel and the flag shop as a player sees them, in each
// language: each panel in its colours, with its words drawn, the English ones holding no
// Japanese at all. The shots stay in the temporary cache, named after what they show.
TEST_F(TitleScreenTest, TheCharacterChoiceSettingsAndFlagShopReadInEitherLanguage) {
    if (!OpenWindow(720, 1280)) {
        GTEST_SKIP() << "no display for a window (run under xvfb-run)";
    }
    StartWeb();
    // Filled once per language and compared after the loop, so both rounds must get as far as the
    // settings panel.
    std::map<LangType, int> captionInk;
    for (const auto& [language, name] :
         {std::pair{LangType::Japanese, "ja"}, std::pair{LangType::English, "en"}}) {
        SCOPED_TRACE(name);
        // The language is set before the title opens, so its start-up already runs in the language
        // under test.
        LocalizationManager::I().Language.SetValue(language);
        ASSERT_TRUE(OpenTitleAndWaitForStartup());
        // Waits two frames past the delay after which the title restores the character choice; an
        // earlier shot could miss the model.
        Frames(TitlePresenter::kRestoreCharaChoiceFrames + 2);
        // Taken again in each round, because the title is opened anew for each language.
        Start2View& view = *View();

        // The character choice: the first model in its first colour between the two arrows.
        auto chara = Shot(std::string("title-chara-") + name + ".png");
        ASSERT_TRUE(chara);
        engine::GameObject& body = *Choice().kaeru->bodyRenderer;
        // The model's position is projected into the window, and the pixel there is compared by
        // shade, since light falls on the body: between 0.55 and 1.02 of the material's colour
        // passes. A body without a material yields -1 in each channel, which no pixel can match.
        const glm::vec3 at =
            engine::Camera::Main()->WorldToScreenPoint(body.GetTransform().Position());
        EXPECT_TRUE(Shaded(chara->GetPixel(static_cast<int>(at.x), static_cast<int>(at.y)),
                           MaterialColour(body)));
        for (const char* arrow : {"kukagi hidari", "kukagi migi"}) {
            EXPECT_TRUE(ShowsItsColour(
                *chara,
                TitlePart<engine::Button>(*view.charaSelectionRefs, arrow).GetGameObject()));
        }
        // The ink is measured against each button's own image colour, so a bare button gives about
        // none and more than 30 pixels means words are drawn.
        for (engine::Button* menu : {view.openSettingButton.Get(), view.openFlagsButton.Get(),
                                     view.openRankingButton.Get(), view.startButton.Get()}) {
            EXPECT_GT(Ink(*chara, RectOf(*menu),
                          menu->GetGameObject().GetComponent<engine::Image>()->color),
                      30)
                << menu->GetGameObject().Name() << " has its words on it";
        }
        // The same check comes back with the settings and the shop open, because it sees only the
        // texts shown at that moment.
        if (language == LangType::English) {
            EXPECT_EQ(JapaneseShown(), std::vector<std::string>{});
        }

        // Settings.
        Press(*view.openSettingButton);
        auto settings = Shot(std::string("title-settings-") + name + ".png");
        ObjectReferences& panel = *view.settingRefs;
        EXPECT_TRUE(ShowsItsColour(*settings, Below(panel, "Panel")));
        // These are the object names in the scene and must match it letter for letter, odd
        // spellings included.
        for (const char* button :
             {"Button nihongo", "Button english", "Button credit hyouji",
              "Button pivacypolicy hyouji", "Button termsandconditions hyouji"}) {
            engine::GameObject& b = TitlePart<engine::Button>(panel, button).GetGameObject();
            EXPECT_TRUE(ShowsItsColour(*settings, b));
            EXPECT_GT(Ink(*settings, RectOf(b), b.GetComponent<engine::Image>()->color), 30)
                << button;
        }
        // The volume's track: filled up to the knob at the saved level, bare after it.
        const engine::Rect track = RectOf(TitlePart<engine::Slider>(panel, "Onryou Slider"));
        const int mid = static_cast<int>(track.y + track.height * 0.5f);
        EXPECT_TRUE(Near(settings->GetPixel(static_cast<int>(track.x + track.width * 0.1f), mid),
                         {0.95f, 0.7f, 0.2f, 1.0f}));
        EXPECT_FALSE(Near(settings->GetPixel(static_cast<int>(track.x + track.width * 0.97f), mid),
                          {0.95f, 0.7f, 0.2f, 1.0f}));
        const engine::Rect caption = RectOf(Below(panel, "Panel/Caption"));
        // The ground colour is written out instead of read from the panel. If the panel became far
        // different from it, the whole ground would count as ink and the check would mean nothing.
        captionInk[language] = Ink(*settings, caption, {1, 0.97f, 0.9f, 1});
        EXPECT_GT(captionInk[language], 30);
        if (language == LangType::English) {
            EXPECT_EQ(JapaneseShown(), std::vector<std::string>{});
        }
        // Settings is closed before the shop opens, so its texts and colours cannot slip into the
        // shop's shot and checks.
        Press(TitlePart<engine::Button>(panel, "Setting CloseButton"));

        // The flag shop: every cell on the panel, its picture drawn over the cell.
        Press(*view.openFlagsButton);
        Frames(2);
        auto shop = Shot(std::string("title-flags-") + name + ".png");
        // Without the count an empty shop would pass, as the loop below would check nothing.
        ASSERT_EQ(Presenter().FlagItems().size(), 14u);
        const engine::Rect shopPanel = RectOf(Below(*view.flagsSelectionRefs, "Panel"));
        for (const auto& cell : Presenter().FlagItems()) {
            const engine::Rect r = RectOf(*cell);
            EXPECT_TRUE(r.x >= shopPanel.x && r.XMax() <= shopPanel.XMax() && r.y >= shopPanel.y &&
                        r.YMax() <= shopPanel.YMax())
                << cell->Flag().id << " lies on the panel";
            const engine::Rect picture = RectOf(*cell->flagImage);
            // A picture counts as drawn when the pixel at its centre differs from the cell's
            // colour by more than 2 in some channel. A flag whose centre has nearly the cell's own
            // colour would fail here.
            const engine::Color32 c = shop->GetPixel(static_cast<int>(picture.Center().x),
                                                     static_cast<int>(picture.Center().y));
            EXPECT_FALSE(Near(c, cell->GetGameObject().GetComponent<engine::Image>()->color))
                << cell->Flag().id << " shows its picture";
        }
        EXPECT_EQ(TitlePart<engine::Text>(*view.flagsSelectionRefs, "Label player money").text,
                  "1,000");
        if (language == LangType::English) {
            EXPECT_EQ(JapaneseShown(), std::vector<std::string>{});
        }
    }
    // The amounts of ink stand in for reading the words: the same caption drawn twice in the same
    // place would give equal counts.
    EXPECT_NE(captionInk[LangType::Japanese], captionInk[LangType::English])
        << "the settings caption reads otherwise in each language";
}

// The share button hands the text and the support page to the desktop's clipboard, in the
// language chosen; the picture is the last battle's screenshot, shown in the share panel.
TEST_F(TitleScreenTest, TheShareButtonPutsTheTextAndLinkOnTheClipboard) {
    if (!OpenWindow(720, 1280)) {
        GTEST_SKIP() << "no display for a window (run under xvfb-run)";
    }
    // The share sheet is one shared instance, so the one in place before is kept here and handed
    // back at the end of the test.
    auto previous = engine::ShareSheet::SetInstance(std::make_unique<engine::SdlShareSheet>());
    // The picture is a single flat colour, so any pixel of it recognises it at whatever size the
    // panel shows it. It is written to the screenshot path before the title opens, so that the
    // title finds it there.
    engine::Texture2D picture(240, 180, engine::TextureFormat::RGB24);
    picture.Fill({30, 120, 220, 255});
    engine::WriteAllBytes(ScreenShotUtility::ScreenShotPath(), picture.EncodeToPNG());
    StartWeb();
    for (const auto& [language, link] :
         {std::pair{LangType::Japanese, TitlePresenter::kSupportPageJapanese},
          std::pair{LangType::English, TitlePresenter::kSupportPage}}) {
        LocalizationManager::I().Language.SetValue(language);
        ASSERT_TRUE(OpenTitleAndWaitForStartup());
        Frames(3);
        ASSERT_TRUE(View()->shareContainer->ActiveSelf());
        auto shot = Shot(std::string("title-share-") +
                         (language == LangType::English ? "en" : "ja") + ".png");
        const engine::Rect image = RectOf(*View()->shareImage);
        EXPECT_TRUE(Near(
            shot->GetPixel(static_cast<int>(image.Center().x), static_cast<int>(image.Center().y)),
            {30 / 255.0f, 120 / 255.0f, 220 / 255.0f, 1.0f}))
            << "the screenshot in the share panel";
        // The clipboard is overwritten before the click, so the text read back below must come
        // from this round's share.
        SDL_SetClipboardText("");
        engine::LogCapture log;
        Press(*View()->shareButton);
        char* copied = SDL_GetClipboardText();
        EXPECT_EQ(std::string(copied),
                  LocalizationManager::I().GetText("シェア文言") + "\n" + link);
        // SDL hands over a buffer that the caller must release with SDL_free. The comparison above
        // has already copied it into a string.
        SDL_free(copied);
        // Only the text and the link are looked for on the clipboard; the picture shows up as its
        // path in the log, captured from just before the press.
        EXPECT_TRUE(log.Contains(ScreenShotUtility::ScreenShotPath()));
    }
    engine::ShareSheet::SetInstance(std::move(previous));
}

}  // namespace
}  // namespace game::testing
