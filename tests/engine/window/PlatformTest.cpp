/*
 * Exercises the desktop layer piece by piece: the headless fallback, SDL event translation, fill
 * geometry, text layout and sound output. The translation, fill and layout tests call their class
 * directly and inspect the returned values without opening a window. The fallback and sound tests
 * work on process-wide state instead, namely the environment, the headless flag and the audio
 * device, so their order of steps matters.
 */
#include "WindowFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/data/Log.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Image.h"
#include "engine/window/EventTranslation.h"
#include "engine/window/FontLocator.h"
#include "engine/window/SdlMixerDevice.h"
#include "engine/window/TextRenderer.h"
#include "engine/window/UiPainter.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

namespace engine {
namespace {

TEST(WindowFallback, NoDisplayStaysHeadlessWithOneLine) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    // Capturing starts before the attempt to open, so the count of one covers whatever that
    // attempt logs.
    LogCapture log;
    Application::SetHeadless(true);
    EXPECT_FALSE(WindowHost::Open());
    EXPECT_TRUE(Application::IsHeadless());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "window build unavailable (no display); running headless");
    EXPECT_TRUE(Graphics::Null());
}

// SDL_Event is a union, and motion and button events lay out their fields differently. The
// coordinates must go into the member that matches the type.
SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
}

TEST(EventTranslation, MouseIsTheFirstTouchAndCtrlMirrorsASecond) {
    EventTranslator t;
    t.SetSizes({100, 200}, {200, 400});  // a high-density window
    auto down = t.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].kind, InputEvent::Kind::PointerDown);
    EXPECT_EQ(down[0].pointerId, 0);
    // The window is 100 x 200 units over 200 x 400 pixels, a factor of 2. The middle of unit (10,
    // 20) is (10.5, 20.5), or pixel (21, 41) from the top, and 400 - 41 = 359 from the bottom.
    EXPECT_EQ(down[0].position, glm::vec2(21, 359));  // pixels, from the bottom

    // The mouse button is still down, so Ctrl yields a press of the mirrored pointer ahead of its
    // own key event. The mirrored point is the pixel size minus the position, here (179, 41).
    auto ctrl = t.Translate(Key(SDL_KEYDOWN, SDLK_LCTRL));
    ASSERT_EQ(ctrl.size(), 2u);
    EXPECT_EQ(ctrl[0].pointerId, EventTranslator::kMirroredPointer);
    EXPECT_EQ(ctrl[0].position, glm::vec2(200 - 21, 400 - 359));
    EXPECT_EQ(ctrl[1].key, KeyCode::LeftControl);

    auto move = t.Translate(Mouse(SDL_MOUSEMOTION, 20, 20));
    ASSERT_EQ(move.size(), 2u);
    EXPECT_EQ(move[1].position.x, 200 - 41);
    // Ctrl is still held, so releasing the button lifts both pointers.
    auto up = t.Translate(Mouse(SDL_MOUSEBUTTONUP, 20, 20));
    ASSERT_EQ(up.size(), 2u);
    EXPECT_EQ(up[1].kind, InputEvent::Kind::PointerUp);
    EXPECT_EQ(up[1].pointerId, EventTranslator::kMirroredPointer);

    auto space = t.Translate(Key(SDL_KEYDOWN, SDLK_SPACE));
    ASSERT_EQ(space.size(), 1u);
    EXPECT_EQ(space[0].key, KeyCode::Space);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    // SDL's own finger id does not come through; the touch is reported as pointer 0. Finger
    // coordinates are fractions of the window, so (0.5, 0.25) becomes x = 100 and y = 400 - 100 =
    // 300.
    finger.tfinger.fingerId = 77;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    auto touch = t.Translate(finger);
    ASSERT_EQ(touch.size(), 1u);
    EXPECT_EQ(touch[0].pointerId, 0);
    EXPECT_EQ(touch[0].position, glm::vec2(100, 300));
}

TEST(UiFill, FilledAreasMatchTheirShare) {
    // Adds up half the cross product of two sides per triangle. The absolute value makes winding
    // irrelevant, but overlapping triangles would count twice and show up as too large an area.
    auto area = [](const std::vector<glm::vec2>& t) {
        float sum = 0;
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
            const glm::vec2 a = t[i + 1] - t[i];
            const glm::vec2 b = t[i + 2] - t[i];
            sum += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
        }
        return sum;
    };
    const Rect r{10, 20, 100, 50};
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        float share;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.3f, 0.3f},  {FillMethod::Vertical, 1, 0.6f, 0.6f},
        {FillMethod::Radial360, 0, 0.25f, 0.25f}, {FillMethod::Radial360, 2, 1.0f, 1.0f},
        {FillMethod::Radial90, 0, 1.0f, 1.0f},    {FillMethod::Radial180, 0, 0.5f, 0.5f},
        {FillMethod::Horizontal, 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const float got =
            area(UiPainter::FillTriangles(r, static_cast<int>(c.method), c.origin, c.amount, true));
        // The full rectangle is 100 * 50 = 5000, so a quarter of Radial360 should cover 1250.
        EXPECT_NEAR(got, c.share * 5000.0f, 1.0f) << static_cast<int>(c.method);
    }
}

TEST(TextLayout, BreaksLinesWrapsWordsAndCjk) {
    const auto font = FontLocator::Find();
    if (!font) {
        GTEST_SKIP() << "no Japanese-capable font installed (fonts-ipafont-gothic)";
    }
    TextRenderer text(*font);
    auto lines = [&](const std::string& s, float width) {
        // A width of 0 turns wrapping off, leaving explicit newlines as the sole line breaks.
        return text.Arrange({{s}}, 20, FontStyle::Normal, 1.0f, 1.0f, width).lines;
    };
    EXPECT_EQ(lines("one line", 0), 1);
    EXPECT_EQ(lines("two\nlines", 0), 2);
    EXPECT_EQ(lines("a long sentence that wraps", 80), 4);
    // The sentence has no spaces, so it can only wrap between characters. A lower bound is used
    // because glyph widths depend on the font found.
    EXPECT_GE(lines("日本語の文章は文字の間で折り返す", 100), 3);
    const auto layout =
        text.Arrange({{"bold "}, {"red", true}}, 20, FontStyle::Normal, 1.0f, 2.0f, 0);
    ASSERT_EQ(layout.pieces.size(), 2u);
    // Font size 20 at a scale of 2 gives 40 pixels.
    EXPECT_EQ(layout.pieces[1].pixelSize, 40);
    EXPECT_GT(layout.pieces[1].x, 0.0f);
}

TEST(SdlMixer, MixerParametersDriveChannelVolumesAndClipsPlay) {
    UseTestDesktop();
    Audio::SetDevice(std::make_unique<SdlMixerDevice>());
    auto engine = std::make_unique<Engine>();
    auto mixer = AudioMixer::FromResource("Audio/Mixer");
    ASSERT_TRUE(mixer);
    auto clip = AudioClip::FromResource("Sounds/SE/ifx_btn_tap");
    ASSERT_TRUE(clip);
    auto* source = GameObject::Create("Tap")->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->SetOutput(mixer->Group("SE"));
    source->SetClip(clip);
    source->Play();
    auto& device = dynamic_cast<SdlMixerDevice&>(Audio::Device());
    const int channel = device.Channel(source->Voice());
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(Mix_Playing(channel));
    EXPECT_EQ(device.ChannelVolume(source->Voice()), MIX_MAX_VOLUME);
    mixer->SetFloat("SEVolume", -6.0f);
    // A tick of zero seconds applies the mixer change without moving playback on. -6 dB is
    // 10^(-6/20), about 0.501187.
    Audio::Tick(0.0f);
    EXPECT_EQ(device.ChannelVolume(source->Voice()), SdlMixerDevice::ToChannelVolume(0.501187f));
    // -80 dB is a factor of 0.0001, which on SDL_mixer's scale up to 128 comes to 0. It also shows
    // that the master level acts on the SE group.
    mixer->SetFloat("MasterVolume", -80.0f);
    Audio::Tick(0.0f);
    EXPECT_EQ(device.ChannelVolume(source->Voice()), 0);
    // The clip ends after its length on the frame clock.
    Audio::Tick(clip->Length() + 0.01f);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(device.VoiceCount(), 0);
    // The engine is torn down while the device still exists, and the device is removed afterwards.
    engine.reset();
    Audio::SetDevice(nullptr);
}

}  // namespace
}  // namespace engine
