#pragma once

#include "engine/window/SpriteCache.h"

#include "engine/core/Rect.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class GlProgram;
class GlQuadBatch;
class GlTargets;
class GlTextures;
class Image;
class RawImage;
class Slider;
class InputField;
class Sprite;
class TextRenderer;

// Draws the screen-space UI over the screen: root canvases from the lowest sorting order up,
// each canvas's elements in hierarchy order (parents first, later siblings on top). Images
// (sprite, tint, the four fill methods, preserved aspect), raw images (named textures and
// render textures through a rectangle of their coordinates), texts (rich-text colours, bold,
// sizes) and the default look of sliders and input fields that bring no graphics of their own.
class UiPainter {
public:
    UiPainter(GlQuadBatch& batch, GlProgram& sprite, GlTextures& textures, GlTargets& targets,
              SpriteCache& sprites, TextRenderer* text);

    // Into the currently bound framebuffer of the screen's size.
    void DrawCanvases();

    // Corners of a filled image's visible part as triangles (exposed for tests): the fan of a
    // radial fill is cut by the rectangle's edges.
    static std::vector<glm::vec2> FillTriangles(const Rect& area, int method, int origin,
                                                float amount, bool clockwise);

private:
    void DrawObject(const GameObject& object);
    void DrawImage(Image& image);
    void DrawRawImage(RawImage& image);
    void DrawSlider(Slider& slider);
    void DrawInputField(InputField& field);

    GlQuadBatch& batch_;
    GlProgram& sprite_;
    GlTextures& textures_;
    GlTargets& targets_;
    TextRenderer* text_;
    SpriteCache& sprites_;
};

}  // namespace engine
