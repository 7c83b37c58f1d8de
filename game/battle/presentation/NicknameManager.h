#pragma once

#include "game/core/SceneSingleton.h"

#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace game {

class Character2;

// One character's nameplate: nickname, stamina gauge and, for ranks 1 to 15, a rank number
// and icon that bounce when the rank changes.
struct NicknameInfo : std::enable_shared_from_this<NicknameInfo> {
    engine::Ref<Character2> chara;
    std::string nickname;
    engine::Ref<engine::Text> nicknameLabel;
    engine::Ref<engine::Image> rankNumImage;
    engine::Ref<engine::Image> rankIcon;
    engine::Ref<engine::RectTransform> containerRectTransform;
    engine::SequencePtr seq;

    // Rank 16 (none yet) hides the number and the icon; a change during a running bounce
    // swaps the pictures at once and starts no second bounce.
    void SetRank(int rank, const std::vector<std::string>& rankNumImages,
                 const std::vector<std::string>& rankIconImages);
};

// The screen-space nameplates of a match: one per character from its activation to its
// destruction, kept over it every late frame. The own plate has its own colour and a full-size
// gauge; the others' use the other colour and a gauge at three quarters of the size.
class NicknameManager : public SceneSingleton<NicknameManager> {
public:
    static constexpr float kOthersGaugeScale = 0.75f;

    std::vector<std::shared_ptr<NicknameInfo>> nicknameInfoList;
    std::shared_ptr<engine::Prefab> nicknameLabelsBase;
    glm::vec4 ownColor{1.0f};
    glm::vec4 othersColor{1.0f};
    float gaugeGreenAbove = 0.5f;
    float gaugeYellowAbove;

    NicknameManager();

    void Start() override;
    void LateUpdate() override;

    // Makes the plate of `chara` under the manager and keeps it up to date until the
    // character goes. The nickname shows as written: markup in it is not interpreted.
    engine::GameObject* RegisterNickname(const std::string& nickname, Character2& chara);

    // The gauge colour index for a stamina value: 0 green, 1 yellow, 2 red.
    int GaugeIndex(float value) const;

private:
    void PlaceLabels();

    engine::Ref<engine::Camera> camera_;
};

}  // namespace game
