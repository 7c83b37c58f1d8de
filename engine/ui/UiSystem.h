#pragma once

namespace engine {

class Engine;

// Registers every UI component type with the component registry, so documents can name them:
// RectTransform, Canvas, CanvasGroup, Image, RawImage, Text, Button, Slider, InputField,
// LayoutElement, HorizontalLayoutGroup, VerticalLayoutGroup, GridLayoutGroup, SpriteRenderer,
// PointerEventStreams. Registering again is harmless.
void RegisterUiComponents();

// The UI's part of the frame loop.
class UiSystem {
public:
    // Once per engine: registers the components and hooks the frame. In the input phase the
    // queued platform events are taken (Input), canvases are laid out and pointer events are
    // routed (EventSystem); in the render phase canvases are laid out again for drawing.
    static void Install(Engine& engine);
    // Forgets input, pointers, focus and the screen size (between tests).
    static void Reset();
};

}  // namespace engine
