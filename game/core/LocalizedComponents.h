#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

enum class LangType : int;

// A font size per language; 0 or less keeps the label's own size.
struct FontSize {
    int ja = 0;
    int en = 0;
    static void Describe(engine::FieldList<FontSize>& f) {
        f.Field("ja", &FontSize::ja).Field("en", &FontSize::en);
    }
};

// Each follows the language: applied once when created, then on every change until destroyed.
// Without a target, the matching component of the same object is used.
class LocalizedTextLabel : public engine::Component {
public:
    engine::Ref<engine::Text> target;
    FontSize fontSize;
    std::string key;

    void Awake() override;
    void Apply(LangType language);
};

// Sprites are named as the image names them.
class LocalizedImage : public engine::Component {
public:
    engine::Ref<engine::Image> target;
    std::string ja;
    std::string en;
    // Sizes the image's rectangle to the sprite's bounds × 100.
    bool adjustImageSize = false;

    void Awake() override;
    void Apply(LangType language);
};

class LocalizedSpriteRenderer : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> target;
    std::string ja;
    std::string en;

    void Awake() override;
    void Apply(LangType language);
};

}  // namespace game
