/*
 * Checks the way from WAV bytes to a loaded clip: encoding and decoding as a pair, decoding of
 * damaged files, and Resources::Load on absent, broken and committed clips. Tone makes the good
 * bytes that the codec tests use whole or damaged. DecodeWav answers with either the sound or a
 * text that gives the reason. The clip tests set the resource root first, because the paths they
 * load are relative to it.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavCodec.h"
#include "engine/core/Resources.h"
#include "engine/data/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace engine {
namespace {

// A frame holds one sample per channel, so 441 frames in stereo make 882 samples.
std::vector<std::uint8_t> Tone(int frames, int channels = 1) {
    PcmSound sound;
    sound.channels = channels;
    sound.frequency = 22050;
    for (int i = 0; i < frames * channels; ++i) {
        // A ramp gives neighbouring samples different values, so a shifted or swapped one shows.
        // It stays within 16 bits for up to 1129 samples: index 1128 gives 32736, the next would
        // pass 32767.
        sound.samples.push_back(static_cast<std::int16_t>(i * 37 - 9000));
    }
    return EncodeWav(sound);
}

TEST(WavCodecTest, EncodeDecodeRoundTripKeepsLayoutAndSamples) {
    const auto bytes = Tone(441, 2);
    auto decoded = DecodeWav(bytes);
    // Must stop the test on failure, since std::get throws when the variant holds the reason
    // instead.
    ASSERT_TRUE(std::holds_alternative<PcmSound>(decoded));
    const auto& sound = std::get<PcmSound>(decoded);
    EXPECT_EQ(sound.channels, 2);
    EXPECT_EQ(sound.frequency, 22050);
    ASSERT_EQ(sound.samples.size(), 882u);
    EXPECT_EQ(sound.samples[0], -9000);
    EXPECT_EQ(sound.samples[881], 881 * 37 - 9000);
}

TEST(WavCodecTest, MalformedFilesAreRefusedWithAReason) {
    const auto good = Tone(100);
    // Overwrites bytes in a copy and keeps the length, so the rest of the file stays valid. The
    // patch must fit inside the file, as std::copy checks no bounds.
    auto with = [&](std::size_t at, std::vector<std::uint8_t> patch) {
        auto b = good;
        std::copy(patch.begin(), patch.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    // The offsets rely on EncodeWav writing the plain 44-byte header: format chunk at 12, its
    // format code at 20, channels at 22, bits per sample at 34, data size at 40. An extra chunk
    // before the data would move these fields and make the patches hit something else. The huge
    // size claims 0x7fffffff bytes, stored low byte first, where 200 follow.
    const std::vector<Case> cases = {
        {"empty", {}, "RIFF"},
        {"not riff", with(0, {'R', 'I', 'F', 'X'}), "RIFF"},
        {"truncated data", std::vector<std::uint8_t>(good.begin(), good.end() - 10), "truncated"},
        {"huge chunk size", with(40, {0xff, 0xff, 0xff, 0x7f}), "truncated"},
        {"compressed", with(20, {2, 0}), "PCM"},
        {"24-bit", with(34, {24, 0}), "unsupported"},
        {"no channels", with(22, {0, 0}), "unsupported"},
        {"data before format", with(12, {'d', 'a', 't', 'a'}), "format"},
        {"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 12), "format"},
    };
    for (const auto& c : cases) {
        auto decoded = DecodeWav(c.bytes);
        ASSERT_TRUE(std::holds_alternative<std::string>(decoded)) << c.name;
        EXPECT_NE(std::get<std::string>(decoded).find(c.reason), std::string::npos)
            << c.name << ": " << std::get<std::string>(decoded);
    }
}

TEST(AudioClipTest, MissingOrBrokenClipGivesNone) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    const auto root =
        std::filesystem::temp_directory_path() / ("ringout-clips-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Sounds/SE");
    // The outer tags are right but no chunk follows, so the file is found and then fails in
    // decoding. The stream is a temporary, so the file is closed before the load.
    std::ofstream(root / "Sounds/SE/broken.wav") << "RIFF....WAVEjunk";
    Resources::SetRoot(root);
    LogCapture log;
    // The switch outlasts the test, so it is turned back on below.
    Debug::SetConsoleEnabled(false);
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/SE/absent"), nullptr);
    EXPECT_FALSE(log.Contains("absent"));  // absence is the caller's to report
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/SE/broken"), nullptr);
    EXPECT_TRUE(log.Contains("broken.wav"));
    EXPECT_EQ(Resources::Load<AudioClip>("../escape"), nullptr);
    Debug::SetConsoleEnabled(true);
    std::filesystem::remove_all(root);
}

// The clips the game names in code; scene data picks its music and ambience among the rest.
TEST(AudioClipTest, EveryGameSoundIsCommittedAndReadable) {
    // Points at the source tree, so the committed files themselves are tested. The test above
    // leaves the root on a directory it has removed, so it has to be set again.
    Resources::SetRoot(RINGOUT_SOURCE_RESOURCES_DIR);
    struct Case {
        const char* path;
        // Both bounds are inclusive and in seconds. The lower one catches a clip that loads but is
        // nearly empty.
        float minSeconds;
        float maxSeconds;
    };
    const Case cases[] = {
        {"Sounds/SE/ifx_btn_tap", 0.03f, 1},   {"Sounds/SE/ifx_btn_cancel", 0.03f, 1},
        {"Sounds/SE/ifx_game_start", 0.2f, 1}, {"Sounds/SE/sfx_cheer", 0.2f, 1},
        {"Sounds/SE/sfx_grab", 0.05f, 1},      {"Sounds/SE/sfx_item_doku", 0.1f, 1},
        {"Sounds/SE/sfx_item_get", 0.1f, 1},   {"Sounds/SE/sfx_item_kaifuku", 0.1f, 1},
        {"Sounds/SE/sfx_tackle1", 0.1f, 1},    {"Sounds/SE/sfx_tackle2", 0.1f, 1},
        {"Sounds/SE/sfx_tap", 0.2f, 1},        {"Sounds/SE/sfx_throw", 0.1f, 1},
        {"Sounds/BGM/bgm_title", 2, 6},        {"Sounds/BGM/bgm_battle", 2, 6},
        {"Sounds/BGM/bgm_old_title", 2, 6},    {"Sounds/BGM/bgm_old_battle", 2, 6},
        {"Sounds/Env/env_crowd", 1, 6},
    };
    for (const auto& c : cases) {
        auto clip = Resources::Load<AudioClip>(c.path);
        ASSERT_NE(clip, nullptr) << c.path;
        EXPECT_EQ(clip->Frequency(), 22050) << c.path;
        EXPECT_EQ(clip->Channels(), 1) << c.path;
        EXPECT_GE(clip->Length(), c.minSeconds) << c.path;
        EXPECT_LE(clip->Length(), c.maxSeconds) << c.path;
        // The path comes back as it was asked for, without the root or a file extension.
        EXPECT_EQ(clip->ResourcePath(), c.path);
    }
}

}  // namespace
}  // namespace engine
