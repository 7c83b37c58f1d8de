/*
 * Lays out rich text and draws it as textured quads. Draw passes the runs to Arrange, which cuts
 * them into tokens, measures them and joins neighbours of one run into pieces, line by line.
 * Render then supplies a texture for each piece, from cache_ when the same text, size and style is
 * already there. Arrange counts pixels downwards from the top of the block, and Draw turns that
 * into screen positions with y up. EndFrame advances the frame count by which unused textures age.
 */
#include "engine/window/TextRenderer.h"

#include "engine/window/GlQuadBatch.h"
#include "engine/window/GlTextures.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

constexpr long kKeepFrames = 120;

int TtfStyle(bool bold, bool italic) {
    return (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
}

// Bytes of the UTF-8 sequence starting with `lead`.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if ((lead >> 5) == 0x6)
        return 2;
    if ((lead >> 4) == 0xe)
        return 3;
    if ((lead >> 3) == 0x1e)
        return 4;
    // A stray continuation byte or invalid lead counts as one byte, so the loop in Tokens still
    // moves on.
    return 1;
}

// Words (with their trailing spaces), single wide characters and line breaks: the places a
// line may break.
std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    for (std::size_t i = 0; i < text.size();) {
        // The length is capped at what is left, for a sequence cut short at the end of the text.
        const std::size_t n =
            std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        const std::string ch = text.substr(i, n);
        i += n;
        if (ch == "\n") {
            if (!word.empty())
                out.push_back(word);
            out.push_back("\n");
            word.clear();
        } else if (ch == " ") {
            // The space stays with the word before it: "ab cd" gives "ab " and "cd", and joining
            // the tokens restores the text.
            word += ch;
            out.push_back(word);
            word.clear();
        } else if (n >= 3) {  // CJK and other wide scripts break between characters
            if (!word.empty())
                out.push_back(word);
            out.push_back(ch);
            word.clear();
        } else {
            word += ch;
        }
    }
    if (!word.empty())
        out.push_back(word);
    return out;
}

}  // namespace

TextRenderer::TextRenderer(const std::filesystem::path& fontFile) : file_(fontFile) {
    if (TTF_Init() != 0) {  // counted: every renderer pairs it with TTF_Quit
        throw std::runtime_error(std::string("SDL_ttf does not start: ") + TTF_GetError());
    }
    // Opening one size at once makes an unusable font file fail here instead of at the first
    // label.
    if (!Font(16, TTF_STYLE_NORMAL)) {
        throw std::runtime_error("font " + fontFile.string() +
                                 " cannot be opened: " + TTF_GetError());
    }
}

TextRenderer::~TextRenderer() {
    for (auto& [key, c] : cache_) {
        glDeleteTextures(1, &c.texture);
    }
    for (auto& [size, font] : fonts_) {
        TTF_CloseFont(font);
    }
    TTF_Quit();
}

TTF_Font* TextRenderer::Font(int pixelSize, int ttfStyle) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    TTF_Font*& font = fonts_[pixelSize];
    if (!font) {
        font = TTF_OpenFont(file_.c_str(), pixelSize);
        if (!font) {
            // The lookup above has already inserted an empty slot; removing it keeps null fonts
            // away from the destructor and lets a later call try again.
            fonts_.erase(pixelSize);
            return nullptr;
        }
    }
    // One font object serves all styles of a size, so the style is set on every request and holds
    // only until the next one.
    if (TTF_GetFontStyle(font) != ttfStyle) {
        TTF_SetFontStyle(font, ttfStyle);
    }
    return font;
}

float TextRenderer::Measure(const std::string& text, int pixelSize, int ttfStyle) {
    TTF_Font* font = Font(pixelSize, ttfStyle);
    int w = 0;
    int h = 0;
    if (!font || text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) {
        return 0.0f;
    }
    return static_cast<float>(w);
}

TextRenderer::Layout TextRenderer::Arrange(const std::vector<RichTextRun>& runs, int fontSize,
                                           FontStyle style, float lineSpacing, float scale,
                                           float maxWidth) {
    Layout layout;
    const bool baseBold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
    const bool baseItalic = style == FontStyle::Italic || style == FontStyle::BoldAndItalic;
    float x = 0.0f;
    float top = 0.0f;
    float lineHeight = 0.0f;
    std::size_t lineStart = 0;
    // Closes the current line: its pieces get their common top only now, and the next line starts
    // below. The captured x, lineHeight and lineStart are reset for it.
    auto endLine = [&](int pixelSizeIfEmpty) {
        // A blank line has no token to give it a height, so it takes the line skip of the size
        // passed in.
        if (lineHeight <= 0.0f) {
            TTF_Font* font = Font(pixelSizeIfEmpty, 0);
            lineHeight = font ? static_cast<float>(TTF_FontLineSkip(font)) : pixelSizeIfEmpty;
        }
        layout.width = std::max(layout.width, x);
        for (std::size_t i = lineStart; i < layout.pieces.size(); ++i) {
            layout.pieces[i].top = top;
        }
        top += lineHeight * (lineSpacing > 0 ? lineSpacing : 1.0f);
        layout.height = top;
        ++layout.lines;
        x = 0.0f;
        lineHeight = 0.0f;
        lineStart = layout.pieces.size();
    };
    const int basePixels = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const RichTextRun& run = runs[r];
        const int pixels =
            std::max(1, static_cast<int>(std::lround(run.size.value_or(fontSize) * scale)));
        const int ttf = TtfStyle(baseBold || run.bold, baseItalic || run.italic);
        for (const std::string& token : Tokens(run.text)) {
            if (token == "\n") {
                endLine(pixels);
                continue;
            }
            const float w = Measure(token, pixels, ttf);
            // At a limit of 100, a token of 30 after 80 pixels moves to the next line. The test
            // for x > 0 lets a token wider than the limit stand on a line of its own instead of
            // breaking forever.
            if (maxWidth > 0 && x > 0 && x + w > maxWidth) {
                endLine(pixels);
            }
            TTF_Font* font = Font(pixels, ttf);
            // The tallest run on a line sets the height of the whole line.
            lineHeight =
                std::max(lineHeight, font ? static_cast<float>(TTF_FontLineSkip(font)) : pixels);
            // Joins the previous piece when it has the same style and ends where this starts.
            if (layout.pieces.size() > lineStart && layout.pieces.back().run == r) {
                Piece& last = layout.pieces.back();
                last.text += token;
                // The joined text is measured again as a whole, since kerning can make it differ
                // from the sum of its parts, and Render will draw it as one stretch.
                last.width = Measure(last.text, pixels, ttf);
                x = last.x + last.width;
            } else {
                layout.pieces.push_back({token, r, x, 0.0f, w, pixels});
                x += w;
            }
        }
    }
    // Closes a last line that has content. Empty text still counts as one line, while a break at
    // the very end adds no further one.
    if (x > 0 || layout.pieces.size() > lineStart || layout.lines == 0) {
        endLine(basePixels);
    }
    return layout;
}

const TextRenderer::Cached* TextRenderer::Render(const std::string& text, int pixelSize,
                                                 int ttfStyle) {
    auto key = std::make_tuple(text, pixelSize, ttfStyle);
    auto it = cache_.find(key);
    if (it != cache_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* font = Font(pixelSize, ttfStyle);
    if (!font) {
        return nullptr;
    }
    // Drawn in white and cached without a colour in the key, so one texture serves every tint;
    // Draw passes the colour with the quad.
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!drawn) {
        return nullptr;
    }
    // On little-endian machines this format lies in memory as R, G, B, A, the order Create
    // uploads.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(drawn);
    if (!rgba) {
        return nullptr;
    }
    // Surface rows may be padded, so GL is told their true length in pixels. It goes back to 0
    // afterwards, or later uploads would step through their rows wrongly.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    Cached c;
    c.texture = GlTextures::Create(rgba->w, rgba->h, rgba->pixels, true);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    c.width = rgba->w;
    c.height = rgba->h;
    c.lastUsed = frame_;
    SDL_FreeSurface(rgba);
    // Map elements stay in place when others are added, so the pointer holds until EndFrame drops
    // the entry.
    return &(cache_[key] = c);
}

void TextRenderer::Draw(GlQuadBatch& batch, const Text& text, const Rect& area, float scale,
                        float alpha) {
    const std::vector<RichTextRun> runs = text.Runs();
    const Layout layout =
        Arrange(runs, text.fontSize, text.fontStyle, text.lineSpacing, scale, area.width);
    const int align = static_cast<int>(text.alignment);
    const int column = align % 3;  // 0 left, 1 centre, 2 right
    const int row = align / 3;     // 0 upper, 1 middle, 2 lower
    // For the middle row, an area from 0 to 100 with a block 40 high starts at 70 and ends at 30.
    const float blockTop = row == 0   ? area.YMax()
                           : row == 1 ? area.y + (area.height + layout.height) * 0.5f
                                      : area.y + layout.height;
    const bool baseBold =
        text.fontStyle == FontStyle::Bold || text.fontStyle == FontStyle::BoldAndItalic;
    const bool baseItalic =
        text.fontStyle == FontStyle::Italic || text.fontStyle == FontStyle::BoldAndItalic;
    // Line widths, to align each line on its own.
    std::map<float, float> lineWidths;
    for (const Piece& p : layout.pieces) {
        // Pieces of a line carry the identical top value from endLine, which makes the float
        // usable as a key.
        lineWidths[p.top] = std::max(lineWidths[p.top], p.x + p.width);
    }
    for (const Piece& p : layout.pieces) {
        const RichTextRun& run = runs[p.run];
        const Cached* c =
            Render(p.text, p.pixelSize, TtfStyle(baseBold || run.bold, baseItalic || run.italic));
        if (!c) {
            continue;
        }
        const float lineWidth = lineWidths[p.top];
        const float left = column == 0   ? area.x
                           : column == 1 ? area.x + (area.width - lineWidth) * 0.5f
                                         : area.XMax() - lineWidth;
        // Whole pixels keep the texels aligned with the screen; linear filtering would blur the
        // text otherwise.
        const float x0 = std::round(left + p.x);
        const float y1 = std::round(blockTop - p.top);
        glm::vec4 colour = run.color.value_or(text.color);
        colour.w *= alpha;
        batch.SetTexture(c->texture);
        // Surfaces come top row first.
        batch.Rect({x0, y1 - c->height}, {x0 + c->width, y1}, {0, 1}, {1, 0}, colour);
    }
}

void TextRenderer::EndFrame() {
    ++frame_;
    for (auto it = cache_.begin(); it != cache_.end();) {
        // A texture last used in frame 10 survives while the count is at most 130 and is deleted
        // at 131.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            glDeleteTextures(1, &it->second.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
