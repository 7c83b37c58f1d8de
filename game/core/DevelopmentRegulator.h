#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "game/core/LangType.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace game {

// Tuning values and picture tables of the scene data, reached through `I()`.
class DevelopmentRegulator : public engine::Component {
public:
    // General settings; the language switch lets the scene editor change the language.
    struct Common {
        LangType langType() const;
        void SetLangType(LangType language);
        static void Describe(engine::FieldList<Common>&) {}
    };

    struct Battle {
        float charaPerspectiveScaleFactor = 0.1f;
        glm::vec4 MoveGauge_Green{0.0f, 1.0f, 0.0f, 1.0f};
        glm::vec4 MoveGauge_Yellow{1.0f, 1.0f, 0.0f, 1.0f};
        glm::vec4 MoveGauge_Red{1.0f, 0.0f, 0.0f, 1.0f};
        // Sprite names, indexed as their readers state.
        std::vector<std::string> rankIconImages;
        std::vector<std::string> rankNumImages;

        static void Describe(engine::FieldList<Battle>& f) {
            f.Field("charaPerspectiveScaleFactor", &Battle::charaPerspectiveScaleFactor)
                .Field("MoveGauge_Green", &Battle::MoveGauge_Green)
                .Field("MoveGauge_Yellow", &Battle::MoveGauge_Yellow)
                .Field("MoveGauge_Red", &Battle::MoveGauge_Red)
                .Field("rankIconImages", &Battle::rankIconImages)
                .Field("rankNumImages", &Battle::rankNumImages);
        }
    };

    Common common;
    Battle battle;

    // The last instance created; none once it is destroyed (a weak handle, never dangling).
    static DevelopmentRegulator* I() { return Instance().Get(); }

    void Awake() override { Instance() = engine::Ref<DevelopmentRegulator>(this); }

private:
    static engine::Ref<DevelopmentRegulator>& Instance() {
        static engine::Ref<DevelopmentRegulator> instance;
        return instance;
    }
};

}  // namespace game
