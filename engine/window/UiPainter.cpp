/*
 * Draws the active canvases through one shared quad batch. DrawCanvases sets the GL state, opens
 * the batch and walks the object tree with DrawObject, which hands each enabled component to its
 * own drawing method. Those methods set a texture and then add quads or triangles, so they need a
 * begun batch, and the order of their calls is the order on the screen. Partly filled shapes, of
 * images and sliders alike, get their geometry from FillTriangles. Coordinates are screen pixels
 * with y growing upward.
 */
#include "engine/window/UiPainter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/render/NamedTextures.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/window/GlProgram.h"
#include "engine/window/GlQuadBatch.h"
#include "engine/window/GlTargets.h"
#include "engine/window/GlTextures.h"
#include "engine/window/TextRenderer.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = glm::pi<float>();

// Where a ray from `c` at `angle` leaves the rectangle.
glm::vec2 ExitPoint(const Rect& r, glm::vec2 c, float angle) {
    // A unit vector, so each quotient below is a distance along the ray; the smallest one is the
    // edge reached first.
    const glm::vec2 d{std::cos(angle), std::sin(angle)};
    float t = std::numeric_limits<float>::max();
    // Nearly axis-parallel rays skip the other axis. At angle pi the float sine is about -9e-8,
    // and a centre lying on the bottom edge would otherwise get distance 0 and collapse the
    // triangle.
    if (d.x > 1e-6f)
        t = std::min(t, (r.XMax() - c.x) / d.x);
    if (d.x < -1e-6f)
        t = std::min(t, (r.x - c.x) / d.x);
    if (d.y > 1e-6f)
        t = std::min(t, (r.YMax() - c.y) / d.y);
    if (d.y < -1e-6f)
        t = std::min(t, (r.y - c.y) / d.y);
    return c + d * std::max(t, 0.0f);
}

// The angular range a radial fill covers from its centre: [low, high] in radians.
struct Radial {
    glm::vec2 centre;
    float low;
    float high;
};

// Puts the centre on a corner (90), on the middle of an edge (180) or in the middle (any other
// method). Origins outside 0 to 3 are clamped.
Radial RadialOf(const Rect& r, FillMethod method, int origin) {
    const glm::vec2 centre = r.Center();
    const float q = kPi * 0.5f;
    switch (method) {
        case FillMethod::Radial90: {
            const glm::vec2 corners[4] = {
                {r.x, r.y}, {r.x, r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.y}};
            // Each range points into the rectangle from its corner: origin 0, bottom left, sweeps
            // 0 to 90 degrees; origin 2, top right, sweeps 180 to 270.
            const float lows[4] = {0.0f, -q, 2 * q, q};
            const int o = std::clamp(origin, 0, 3);
            return {corners[o], lows[o], lows[o] + q};
        }
        case FillMethod::Radial180: {
            const glm::vec2 edges[4] = {
                {centre.x, r.y}, {r.x, centre.y}, {centre.x, r.YMax()}, {r.XMax(), centre.y}};
            const float lows[4] = {0.0f, -q, 2 * q, q};
            const int o = std::clamp(origin, 0, 3);
            return {edges[o], lows[o], lows[o] + 2 * q};
        }
        default: {
            const float starts[4] = {-q, 0.0f, q, 2 * q};  // bottom, right, top, left
            const float s = starts[std::clamp(origin, 0, 3)];
            return {centre, s, s + 4 * q};
        }
    }
}

// Maps a point by its share of the rectangle: with x from 100 to 300, x = 150 is a quarter of the
// way, so u from 0.5 to 0.75 gives 0.5625. A side without length yields uvMin.
glm::vec2 UvAt(const Rect& r, glm::vec2 p, glm::vec2 uvMin, glm::vec2 uvMax) {
    const glm::vec2 t{r.width > 0 ? (p.x - r.x) / r.width : 0.0f,
                      r.height > 0 ? (p.y - r.y) / r.height : 0.0f};
    return uvMin + t * (uvMax - uvMin);
}

}  // namespace

// The references are kept, so those objects must outlive the painter. `text` may be null; texts
// are then left out and the rest still draws.
UiPainter::UiPainter(GlQuadBatch& batch, GlProgram& sprite, GlTextures& textures,
                     GlTargets& targets, SpriteCache& sprites, TextRenderer* text)
    : batch_(batch),
      sprite_(sprite),
      textures_(textures),
      targets_(targets),
      text_(text),
      sprites_(sprites) {}

// Every three points of the result form one triangle; an empty result means nothing is visible.
// Horizontal and vertical fills become one quad and ignore `clockwise`, radial ones become a fan
// around the centre from RadialOf.
std::vector<glm::vec2> UiPainter::FillTriangles(const Rect& r, int methodValue, int origin,
                                                float amount, bool clockwise) {
    const auto method = static_cast<FillMethod>(methodValue);
    // NaN would pass through clamp, so anything not finite, infinity included, counts as an empty
    // fill.
    amount = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
    std::vector<glm::vec2> out;
    if (amount <= 0.0f || r.width <= 0 || r.height <= 0) {
        return out;
    }
    // Two triangles sharing the diagonal from a to b.
    auto quad = [&](glm::vec2 a, glm::vec2 b) {
        out.insert(out.end(), {a, {b.x, a.y}, b, a, b, {a.x, b.y}});
    };
    if (method == FillMethod::Horizontal) {
        const float w = r.width * amount;
        // Origin 1 grows from the right: a width of 200 at 0.25 covers the last 50 pixels. Any
        // other origin grows from the left.
        origin == 1 ? quad({r.XMax() - w, r.y}, r.Max()) : quad(r.Min(), {r.x + w, r.YMax()});
        return out;
    }
    if (method == FillMethod::Vertical) {
        const float h = r.height * amount;
        origin == 1 ? quad({r.x, r.YMax() - h}, r.Max()) : quad(r.Min(), {r.XMax(), r.y + h});
        return out;
    }
    const Radial radial = RadialOf(r, method, origin);
    const float span = radial.high - radial.low;
    // Angles grow anticlockwise, so a clockwise fill starts at the high end. Full circle from the
    // top, amount 0.25: the range is 90 to 450 degrees and the fill runs from 450 down to 360, the
    // upper right quarter.
    const float from = clockwise ? radial.high : radial.low;
    const float to = clockwise ? radial.high - span * amount : radial.low + span * amount;
    // Angles of the fan: both ends and every rectangle corner between them, so each triangle
    // ends on one straight edge.
    std::vector<float> angles{from, to};
    const glm::vec2 corners[4] = {r.Min(), {r.XMax(), r.y}, r.Max(), {r.x, r.YMax()}};
    const float lo = std::min(from, to);
    const float hi = std::max(from, to);
    for (const glm::vec2 corner : corners) {
        const glm::vec2 d = corner - radial.centre;
        // A 90-degree fill is centred on a corner, and that corner has no direction from itself.
        if (glm::length(d) < 1e-4f)
            continue;
        float a = std::atan2(d.y, d.x);
        // Atan2 answers within -pi to pi while the range may reach beyond, so whole turns are
        // added or removed. In the quarter above, the top right corner of a square moves from 45
        // to 405 degrees.
        while (a < lo)
            a += 2 * kPi;
        while (a > hi)
            a -= 2 * kPi;
        // Strictly inside: a corner at either end is already in the list and would add a triangle
        // without area.
        if (a > lo && a < hi)
            angles.push_back(a);
    }
    std::sort(angles.begin(), angles.end());
    // Neighbouring angles share a triangle, so n angles give n - 1. The quarter above has 360, 405
    // and 450 degrees, hence two triangles.
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        out.push_back(radial.centre);
        out.push_back(ExitPoint(r, radial.centre, angles[i]));
        out.push_back(ExitPoint(r, radial.centre, angles[i + 1]));
    }
    return out;
}

void UiPainter::DrawCanvases() {
    // One unit is one pixel, with (0, 0) at the bottom left of the screen.
    const glm::mat4 projection = glm::ortho(0.0f, static_cast<float>(Screen::Width()), 0.0f,
                                            static_cast<float>(Screen::Height()), -1.0f, 1.0f);
    // Has to come before the walk, which reads the elements' screen rectangles.
    Canvas::ForceUpdateCanvases();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that coverage adds up properly: 0.5 over an opaque 1
    // stays 1, where GL_SRC_ALPHA would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    batch_.Begin(sprite_, projection);
    auto canvases = Canvas::ActiveRootCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {  // topmost last
        DrawObject((*it)->GetGameObject());
    }
    // What is still batched must be drawn while blending is on. Depth test and culling stay off
    // after the return.
    batch_.Flush();
    glDisable(GL_BLEND);
}

void UiPainter::DrawObject(const GameObject& object) {
    // Returns before the children, so an inactive object hides its whole subtree; a disabled
    // component hides only itself.
    if (!object.ActiveSelf()) {
        return;
    }
    if (auto* image = object.GetComponent<Image>(); image && image->Enabled()) {
        DrawImage(*image);
    }
    if (auto* raw = object.GetComponent<RawImage>(); raw && raw->Enabled()) {
        DrawRawImage(*raw);
    }
    if (auto* text = object.GetComponent<Text>(); text && text->Enabled() && text_) {
        if (RectTransform* rect = text->Rect()) {
            const Rect area = rect->ScreenRect();
            const glm::vec2 size = rect->Size();
            // Screen pixels per unit of the rectangle's own height: 50 units shown 100 pixels high
            // give 2.
            const float scale = size.y > 0 ? area.height / size.y : 1.0f;
            text_->Draw(batch_, *text, area, scale, text->EffectiveAlpha());
        }
    }
    if (auto* slider = object.GetComponent<Slider>(); slider && slider->Enabled()) {
        DrawSlider(*slider);
    }
    if (auto* field = object.GetComponent<InputField>(); field && field->Enabled()) {
        DrawInputField(*field);
    }
    for (const auto& child : object.Children()) {
        DrawObject(*child);
    }
}

void UiPainter::DrawImage(Image& image) {
    RectTransform* rect = image.Rect();
    if (!rect) {
        return;
    }
    Rect area = rect->ScreenRect();
    glm::vec4 colour = image.color;
    colour.w *= image.EffectiveAlpha();
    if (colour.w <= 0.0f) {
        return;
    }
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};
    // An image without a usable sprite is a plain rectangle in its tint.
    GLuint texture = textures_.White();
    if (auto sprite = sprites_.Named(image.sprite); sprite && sprite->GetTexture()) {
        const auto& t = *sprite->GetTexture();
        texture = textures_.Upload(t);
        const Rect s = sprite->GetRect();
        // From the sprite's pixels to 0..1: x = 32 in a texture 128 wide gives u = 0.25.
        uvMin = {s.x / t.Width(), s.y / t.Height()};
        uvMax = {s.XMax() / t.Width(), s.YMax() / t.Height()};
        // Shrinks the area around its centre until it has the sprite's proportions: a 200x100
        // sprite in a 100x100 area is drawn 100x50. A fill below works on this smaller area.
        if (image.preserveAspect && s.height > 0 && area.height > 0) {
            const float spriteAspect = s.width / s.height;
            const float areaAspect = area.width / area.height;
            const glm::vec2 c = area.Center();
            const glm::vec2 size = spriteAspect > areaAspect
                                       ? glm::vec2(area.width, area.width / spriteAspect)
                                       : glm::vec2(area.height * spriteAspect, area.height);
            area = {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
        }
    }
    batch_.SetTexture(texture);
    // Every type other than Filled is one stretched quad.
    if (image.type != ImageType::Filled) {
        batch_.Rect(area.Min(), area.Max(), uvMin, uvMax, colour);
        return;
    }
    const auto points = FillTriangles(area, static_cast<int>(image.fillMethod), image.fillOrigin,
                                      image.FillAmount(), image.fillClockwise);
    // Coordinates are taken against the whole area, so a partial fill cuts the picture off instead
    // of squeezing it.
    for (std::size_t i = 0; i + 2 < points.size(); i += 3) {
        auto v = [&](glm::vec2 p) {
            return GlQuadBatch::Vertex{{p, 0.0f}, UvAt(area, p, uvMin, uvMax), colour};
        };
        batch_.Triangle(v(points[i]), v(points[i + 1]), v(points[i + 2]));
    }
}

void UiPainter::DrawRawImage(RawImage& image) {
    RectTransform* rect = image.Rect();
    auto texture = NamedTextures::Find(image.texture);
    if (!rect) {
        return;
    }
    glm::vec4 colour = image.color;
    colour.w *= image.EffectiveAlpha();
    GLuint id = textures_.White();
    // A render texture's picture already lives on the GPU, so it is created if needed and its
    // colour attachment used; other textures are uploaded, and none at all means white.
    if (auto* target = dynamic_cast<RenderTexture*>(texture.get())) {
        target->Create();
        id = targets_.For(*target).color;
    } else if (texture) {
        id = textures_.Upload(*texture);
    }
    const Rect area = rect->ScreenRect();
    // Offset in x and y, size in z and w: (0.5, 0, 0.5, 1) shows the right half.
    const glm::vec4 uv = image.uvRect;
    batch_.SetTexture(id);
    batch_.Rect(area.Min(), area.Max(), {uv.x, uv.y}, {uv.x + uv.z, uv.y + uv.w}, colour);
}

// A slider without graphics below it: a track, the filled part and a knob at the value. A
// graphic on the slider's own object is what takes the pointer's press; it is drawn first.
void UiPainter::DrawSlider(Slider& slider) {
    const GameObject& object = slider.GetGameObject();
    // Only the children decide: one graphic found through them means the slider brings its own
    // look.
    for (const auto& child : object.Children()) {
        if (child->GetComponentInChildren<Graphic>()) {
            return;
        }
    }
    auto* rect = RectTransform::Of(object);
    if (!rect) {
        return;
    }
    const Rect area = rect->ScreenRect();
    const float t = slider.NormalizedValue();
    const bool vertical = slider.direction == SliderDirection::BottomToTop ||
                          slider.direction == SliderDirection::TopToBottom;
    const bool reversed = slider.direction == SliderDirection::RightToLeft ||
                          slider.direction == SliderDirection::TopToBottom;
    const float alpha = slider.IsInteractable() ? 1.0f : 0.5f;
    batch_.SetTexture(textures_.White());
    batch_.Rect(area.Min(), area.Max(), {0, 0}, {1, 1}, {0.25f, 0.25f, 0.25f, 0.8f * alpha});
    // The numbers are cast to FillMethod in FillTriangles, so they depend on that enum's
    // numbering.
    const std::vector<glm::vec2> fill =
        FillTriangles(area, vertical ? 1 : 0, reversed ? 1 : 0, t, true);
    for (std::size_t i = 0; i + 2 < fill.size(); i += 3) {
        const glm::vec4 c{0.95f, 0.7f, 0.2f, alpha};
        batch_.Triangle({{fill[i], 0}, {0, 0}, c}, {{fill[i + 1], 0}, {0, 0}, c},
                        {{fill[i + 2], 0}, {0, 0}, c});
    }
    // Keeps the knob on the fill's moving edge: reversed at 0.25, the fill covers the last quarter
    // and the knob sits at 0.75.
    const float along = reversed ? 1.0f - t : t;
    const glm::vec2 knob = vertical ? glm::vec2(area.Center().x, area.y + area.height * along)
                                    : glm::vec2(area.x + area.width * along, area.Center().y);
    // Half the knob's side: a track 20 pixels thick gets a 32 pixel square that overhangs it.
    const float r = std::min(area.width, area.height) * 0.8f;
    batch_.Rect(knob - r, knob + r, {0, 0}, {1, 1}, {1, 1, 1, alpha});
}

// A field without graphics of its own shows a box, its text and, while editing, a caret.
void UiPainter::DrawInputField(InputField& field) {
    const GameObject& object = field.GetGameObject();
    auto* rect = RectTransform::Of(object);
    if (!rect) {
        return;
    }
    const Rect area = rect->ScreenRect();
    batch_.SetTexture(textures_.White());
    if (!object.GetComponent<Graphic>()) {
        batch_.Rect(area.Min(), area.Max(), {0, 0}, {1, 1}, {1, 1, 1, 0.9f});
    }
    // A field with a text component leaves the text to it; otherwise a temporary label is drawn,
    // sized from the field's height. At 200x40 the font size is 20 and the text area starts 8
    // pixels in and is 184 wide.
    if (!field.textComponent && text_ && area.height > 0) {
        Text label;
        label.text = field.text;
        label.richText = false;
        label.alignment = TextAnchor::MiddleLeft;
        label.fontSize = std::max(1, static_cast<int>(area.height * 0.5f));
        const Rect inner{area.x + area.height * 0.2f, area.y, area.width - area.height * 0.4f,
                         area.height};
        text_->Draw(batch_, label, inner, 1.0f, 1.0f);
        // Drawing text may have changed the batch's texture, and the caret needs plain white.
        batch_.SetTexture(textures_.White());
    }
    if (field.IsFocused()) {
        // The caret stands near the right edge whatever the text's length: in a field 40 high it
        // is 2 pixels wide, from 6 to 4 pixels before that edge.
        const float w = std::max(2.0f, area.height * 0.05f);
        batch_.Rect({area.XMax() - 3 * w, area.y + area.height * 0.2f},
                    {area.XMax() - 2 * w, area.YMax() - area.height * 0.2f}, {0, 0}, {1, 1},
                    {0.1f, 0.1f, 0.1f, 1.0f});
    }
}

}  // namespace engine
