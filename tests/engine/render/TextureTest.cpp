/*
 * Tests a CPU-side texture: writing and reading PNG, cropping, and refusing damaged images. A
 * gradient helper supplies pictures whose pixels depend on their position, so a flipped or shifted
 * copy shows up in a comparison. Row 0 is the bottom row in memory while PNG stores the top row
 * first, so encoding and decoding must both flip.
 */
#include "engine/core/Resources.h"
#include "engine/data/Log.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace engine {
namespace {

// Red follows x, green follows y and alpha falls with x. At the sizes used here, up to 10 by 8,
// the largest values are 90 and 140, so no channel wraps around.
Texture2D Gradient(int w, int h, TextureFormat format = TextureFormat::RGBA32) {
    Texture2D t(w, h, format);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            t.SetPixel(x, y,
                       {static_cast<std::uint8_t>(x * 10), static_cast<std::uint8_t>(y * 20),
                        static_cast<std::uint8_t>(x + y), static_cast<std::uint8_t>(255 - x)});
        }
    }
    return t;
}

TEST(TextureTest, PngRoundTripKeepsPixelsAndPutsRowZeroAtTheBottom) {
    const Texture2D source = Gradient(7, 5);
    const auto png = source.EncodeToPNG();
    // Starts at 1 by 1 to show that a successful load takes on the size of the image.
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(png));
    ASSERT_EQ(back.Width(), 7);
    ASSERT_EQ(back.Height(), 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            EXPECT_EQ(back.GetPixel(x, y), source.GetPixel(x, y)) << x << "," << y;
        }
    }
    // Image files store the top row first: the file's first pixel is our top-left one.
    int w = 0, h = 0, n = 0;
    stbi_uc* raw = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
    ASSERT_NE(raw, nullptr);
    // The second byte is the green of the file's first pixel. Green follows the row, so it tells
    // the top row (4 * 20 = 80) from the bottom one (0); red would be 0 in both.
    EXPECT_EQ(raw[1], source.GetPixel(0, 4).g);
    stbi_image_free(raw);
}

TEST(TextureTest, Rgb24EncodesWithoutAlpha) {
    const Texture2D source = Gradient(4, 3, TextureFormat::RGB24);
    const auto png = source.EncodeToPNG();
    int w = 0, h = 0, channels = 0;
    ASSERT_TRUE(stbi_info_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels));
    EXPECT_EQ(channels, 3);
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(png));
    // The gradient asked for an alpha of 255 - 3 = 252 at this pixel. Reading 255 shows that the
    // value was not carried through and the pixel is opaque.
    EXPECT_EQ(back.GetPixel(3, 2).a, 255);
    EXPECT_EQ(back.GetPixel(3, 2).r, source.GetPixel(3, 2).r);
}

TEST(TextureTest, CropKeepsTheInsideOfTheArea) {
    const Texture2D source = Gradient(10, 8);
    struct Case {
        RectInt area;
        int width;
        int height;
        int fromX;
        int fromY;
    };
    // In the second case columns -3 to 1 leave 0 and 1, and rows 6 to 15 leave 6 and 7, so a 2 by
    // 2 piece starting at (0, 6) remains.
    const Case cases[] = {
        {{2, 3, 4, 2}, 4, 2, 2, 3},    // inside
        {{-3, 6, 5, 10}, 2, 2, 0, 6},  // clipped at the left and the top
        {{0, 0, 10, 8}, 10, 8, 0, 0},  // the whole picture
    };
    for (const auto& c : cases) {
        auto crop = source.Crop(c.area);
        ASSERT_NE(crop, nullptr);
        EXPECT_EQ(crop->Width(), c.width);
        EXPECT_EQ(crop->Height(), c.height);
        EXPECT_EQ(crop->GetPixel(0, 0), source.GetPixel(c.fromX, c.fromY));
        EXPECT_EQ(crop->GetPixel(c.width - 1, c.height - 1),
                  source.GetPixel(c.fromX + c.width - 1, c.fromY + c.height - 1));
    }
    // Column 10 is one past the last, so nothing overlaps. An area of zero width gives null as
    // well.
    EXPECT_EQ(source.Crop({10, 0, 3, 3}), nullptr);
    EXPECT_EQ(source.Crop({2, 2, 0, 5}), nullptr);
}

TEST(TextureTest, BrokenImagesGiveNoneAndLeaveTheTextureAsItWas) {
    const auto good = Gradient(6, 6).EncodeToPNG();
    auto hugeHeader = good;
    // Byte 16 is the highest byte of the big-endian width, after the 8-byte signature and the
    // header chunk's length and type.
    hugeHeader[16] = 0x7f;  // width in the header: two billion pixels
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // The first 33 bytes of a PNG are its signature and the complete header chunk, so "header
    // only" has a valid size but no pixel data.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 33)},
        {"absurd size", hugeHeader},
    };
    Texture2D texture = Gradient(3, 2);
    for (const auto& c : cases) {
        // A refused load must change neither size nor pixels, so the same texture serves all cases
        // and is compared with a fresh gradient each time.
        EXPECT_FALSE(texture.LoadImage(c.bytes)) << c.name;
        EXPECT_EQ(texture.Width(), 3) << c.name;
        EXPECT_EQ(texture.GetPixel(2, 1), Gradient(3, 2).GetPixel(2, 1)) << c.name;
    }

    const auto root =
        std::filesystem::temp_directory_path() / ("ringout-textures-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Textures");
    // The first 40 bytes hold a complete header and then break off, so the size can be read but
    // the picture cannot. The temporary stream closes here, before the file is loaded.
    std::ofstream(root / "Textures/Broken.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(good.data()), 40);
    WriteAllBytes(root / "Textures/Good.png", good);
    Resources::SetRoot(root);
    LogCapture log;
    Debug::SetConsoleEnabled(false);
    EXPECT_EQ(Texture2D::FromFile(root / "Textures/Broken.png"), nullptr);
    EXPECT_TRUE(log.Contains("Broken.png"));
    EXPECT_EQ(Texture2D::FromFile(root / "Textures/Absent.png"), nullptr);
    // Both ways of loading, by file path and by resource path, report a broken image as null.
    EXPECT_EQ(Resources::Load<Texture2D>("Textures/Broken"), nullptr);
    auto loaded = Resources::Load<Texture2D>("Textures/Good");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Width(), 6);
    EXPECT_EQ(loaded->ResourcePath(), "Textures/Good");
    Debug::SetConsoleEnabled(true);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace engine
