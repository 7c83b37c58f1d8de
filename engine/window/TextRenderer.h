#pragma once

#include "engine/core/Rect.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/window/Gl.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

struct _TTF_Font;

namespace engine {

class GlQuadBatch;

// Text through SDL2_ttf: labels are laid out in their rectangle (line breaks, wrapping at
// spaces and between CJK characters, the nine alignments, line spacing) and drawn from
// textures of whole styled stretches, kept while they are drawn.
class TextRenderer {
public:
    // Throws std::runtime_error when SDL2_ttf cannot start or the font cannot be opened.
    explicit TextRenderer(const std::filesystem::path& fontFile);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // A piece of one line: text of one style at a position (pixels from the rectangle's top
    // left, y down).
    struct Piece {
        std::string text;
        std::size_t run = 0;
        float x = 0.0f;
        float top = 0.0f;
        float width = 0.0f;
        int pixelSize = 0;
    };
    struct Layout {
        std::vector<Piece> pieces;
        float width = 0.0f;   // widest line
        float height = 0.0f;  // all lines
        int lines = 0;
    };

    // `scale`: pixels per canvas unit. Wraps at `maxWidth` pixels (none when not positive).
    Layout Arrange(const std::vector<RichTextRun>& runs, int fontSize, FontStyle style,
                   float lineSpacing, float scale, float maxWidth);
    // Draws `text` into `area` (screen pixels) with its alignment and colours.
    void Draw(GlQuadBatch& batch, const Text& text, const Rect& area, float scale, float alpha);
    // Forgets textures not drawn for a while.
    void EndFrame();

    std::size_t CachedTextures() const { return cache_.size(); }

private:
    struct Cached {
        GLuint texture = 0;
        int width = 0;
        int height = 0;
        long lastUsed = 0;
    };
    _TTF_Font* Font(int pixelSize, int ttfStyle);
    const Cached* Render(const std::string& text, int pixelSize, int ttfStyle);
    float Measure(const std::string& text, int pixelSize, int ttfStyle);

    std::filesystem::path file_;
    std::map<int, _TTF_Font*> fonts_;
    std::map<std::tuple<std::string, int, int>, Cached> cache_;
    long frame_ = 0;
};

}  // namespace engine
