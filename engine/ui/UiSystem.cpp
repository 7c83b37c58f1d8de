/*
 * Ties the UI's component types to the names that documents use, and puts the UI's work into the
 * engine's frame. Registration is a table of strings and member pointers, with two templates for
 * the fields that related types share. Install fills that table before it adds its hooks, one for
 * the input phase and one for the render phase.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerEventStreams.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Registers a Graphic type with the fields it inherits and returns the builder, so the caller can
// chain the type's own fields after them. Pointers to Graphic's members serve for T because T
// derives from Graphic.
template <class T>
auto RegisterGraphic(const char* name) {
    auto builder = ComponentRegistry::Register<T>(name);
    builder.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    return builder;
}

// The two directions differ in type but not in registered fields, so a field added here becomes
// available on both. Nothing is returned, as neither caller has more to add.
template <class T>
void RegisterRowOrColumn(const char* name) {
    ComponentRegistry::Register<T>(name)
        .Field("padding", &LayoutGroup::padding)
        .Field("childAlignment", &LayoutGroup::childAlignment)
        .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
}

}  // namespace

// Each string is the name a document writes, and the member pointer says where the value goes. A
// C++ member can be renamed freely while its string stays; changing the string breaks the
// documents that use it.
void RegisterUiComponents() {
    ComponentRegistry::Register<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
    ComponentRegistry::Register<Canvas>("Canvas")
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("scaleMode", &Canvas::scaleMode)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    // Documents write `imageType` for the member called `type`; elsewhere in this function the two
    // names agree.
    RegisterGraphic<Image>("Image")
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect);
    RegisterGraphic<RawImage>("RawImage")
        .Field("texture", &RawImage::texture)
        .Field("uvRect", &RawImage::uvRect);
    RegisterGraphic<Text>("Text")
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("fontStyle", &Text::fontStyle)
        .Field("alignment", &Text::alignment)
        .Field("richText", &Text::richText)
        .Field("lineSpacing", &Text::lineSpacing);
    ComponentRegistry::Register<Button>("Button").Field("interactable", &Button::interactable);
    // These fields are bound straight to the members, so writing `value` this way bypasses
    // SetValue and publishes nothing. Slider::Awake and Value() bring it into range: 5 with a
    // maxValue of 1 reads as 1.
    ComponentRegistry::Register<Slider>("Slider")
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("interactable", &Slider::interactable)
        .Field("direction", &Slider::direction);
    ComponentRegistry::Register<InputField>("InputField")
        .Field("text", &InputField::text)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("interactable", &InputField::interactable)
        .Field("textComponent", &InputField::textComponent);
    ComponentRegistry::Register<LayoutElement>("LayoutElement")
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("ignoreLayout", &LayoutElement::ignoreLayout);
    RegisterRowOrColumn<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    RegisterRowOrColumn<VerticalLayoutGroup>("VerticalLayoutGroup");
    // The grid binds a `spacing` member of its own, so it can't go through RegisterRowOrColumn and
    // lists the two common LayoutGroup fields itself.
    ComponentRegistry::Register<GridLayoutGroup>("GridLayoutGroup")
        .Field("padding", &LayoutGroup::padding)
        .Field("childAlignment", &LayoutGroup::childAlignment)
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
    // A plain Component and not a Graphic, so it binds its own `color` and has no raycastTarget.
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder);
    // Has no fields to set, but must still be registered for a document to name it.
    ComponentRegistry::Register<PointerEventStreams>("PointerEventStreams");
}

void UiSystem::Install(Engine& engine) {
    RegisterUiComponents();
    // The order matters: BeginFrame takes in the events that FrameEvents then hands over, and the
    // layout between them lets Process route pointers against up-to-date rectangles.
    engine.AddHook(FramePhase::Input, [] {
        Input::BeginFrame();
        Canvas::ForceUpdateCanvases();
        EventSystem::Process(Input::FrameEvents());
    });
    // Laid out a second time because event handlers and other code may have changed the UI since
    // the input phase.
    engine.AddHook(FramePhase::Render, [] { Canvas::ForceUpdateCanvases(); });
}

// Component registrations and the engine's hooks are left in place.
void UiSystem::Reset() {
    Input::Reset();
    EventSystem::Reset();
    Screen::Reset();
}

}  // namespace engine
