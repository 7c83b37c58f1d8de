#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

#include <deque>
#include <string>

namespace engine {
class GameObject;
}

namespace game {

class Character2;
class ObjectReferences;

// A scrolling list of bout results: one row per bout with both characters' names and banzuke
// and a win or lose mark beside each. The oldest row goes once more than `kMaxRows` are shown.
class ResultLog : public engine::Component {
public:
    static constexpr std::size_t kMaxRows = 15;

    engine::Ref<engine::GameObject> scrollContent;  // the rows' parent
    engine::Ref<ObjectReferences> resultRowBase;
    std::string winMark;
    std::string loseMark;
    glm::vec4 ownColor{1.0f};
    glm::vec4 othersColor{1.0f};
    std::deque<engine::Ref<engine::GameObject>> rows;

    void Awake() override;

    // A missing character shows empty labels in the others' colour.
    void AddResult(const Character2* chara1, const Character2* chara2, bool chara1Won);
};

}  // namespace game
