/*
 * Applies the current language to text labels, images and sprite renderers. Each Awake goes
 * through one shared helper that finds a missing target, applies the language once and subscribes
 * to later changes. Labels get their text from the localization manager by key, while images and
 * renderers carry their own sprite names.
 */
#include "game/core/LocalizedComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/core/LocalizationManager.h"

namespace game {
namespace {

template <class C, class T>
void Follow(C& component, engine::Ref<T>& target) {
    if (!target) {
        target = engine::Ref<T>(component.GetGameObject().template GetComponent<T>());
    }
    auto& manager = LocalizationManager::I();
    // The change stream gives nothing on subscribing, so the present language is applied by hand
    // first.
    component.Apply(manager.Language.Value());
    // The handler holds a plain reference to the component, so the subscription has to end with
    // it.
    manager.LanguageChanged()
        .Subscribe([&component](const LangType& language) { component.Apply(language); })
        .AddTo(component);
}

// None for a language the game does not know.
const std::string* Pick(LangType language, const std::string& ja, const std::string& en) {
    switch (language) {
        case LangType::Japanese:
            return &ja;
        case LangType::English:
            return &en;
    }
    return nullptr;
}

}  // namespace

void LocalizedTextLabel::Awake() {
    Follow(*this, target);
}

void LocalizedTextLabel::Apply(LangType language) {
    if (!target) {
        return;
    }
    // GetText reads the manager's current language, not the argument; the argument decides only
    // the font size.
    target->SetText(LocalizationManager::I().GetText(key));
    int size = 0;
    if (language == LangType::English) {
        size = fontSize.en;
    } else if (language == LangType::Japanese) {
        size = fontSize.ja;
    }
    if (size > 0) {
        target->fontSize = size;
    }
}

void LocalizedImage::Awake() {
    Follow(*this, target);
}

void LocalizedImage::Apply(LangType language) {
    const std::string* sprite = Pick(language, ja, en);
    // An unknown language leaves the previous sprite in place.
    if (!target || !sprite) {
        return;
    }
    target->sprite = *sprite;
    if (!adjustImageSize) {
        return;
    }
    auto picture = engine::Resources::Load<engine::Sprite>(*sprite);
    auto* rect = target->GetGameObject().GetComponent<engine::RectTransform>();
    if (picture && rect) {
        // A 200 by 100 sprite at 50 pixels per unit has bounds of 4 by 2, which gives a rectangle
        // of 400 by 200.
        const glm::vec2 bounds = glm::vec2(picture->GetRect().width, picture->GetRect().height) /
                                 picture->PixelsPerUnit();
        rect->SetSizeDelta(bounds * 100.0f);
    }
}

void LocalizedSpriteRenderer::Awake() {
    Follow(*this, target);
}

void LocalizedSpriteRenderer::Apply(LangType language) {
    if (const std::string* sprite = Pick(language, ja, en); target && sprite) {
        target->sprite = *sprite;
    }
}

}  // namespace game
