/*
 * Clones a nameplate for each registered character, keeps it hidden until its first placement and
 * then moves it each late frame to the character's screen position. Rank and stamina reach the
 * plate through subscriptions to the character's values, not by polling. The list owns the entries
 * while the callbacks hold weak pointers, so an erased entry is no longer updated. When the
 * character is destroyed, its bounce is killed, its entry erased and its plate destroyed.
 */
#include "game/battle/presentation/NicknameManager.h"

#include "game/battle/character/Character2.h"
#include "game/battle/presentation/BattleLook.h"
#include "game/battle/presentation/PresentationParts.h"
#include "game/core/RankLadder.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <array>

namespace game {

// The entry must be owned by a shared_ptr, because the bounce takes a weak pointer from it.
void NicknameInfo::SetRank(int rank, const std::vector<std::string>& rankNumImages,
                           const std::vector<std::string>& rankIconImages) {
    engine::Image* num = rankNumImage.Get();
    engine::Image* icon = rankIcon.Get();
    if (rank >= RankLadder::kLowest || rank < RankLadder::kTop) {
        if (num) {
            num->SetEnabled(false);
        }
        if (icon) {
            icon->GetGameObject().SetActive(false);
        }
        return;
    }
    // Ranks start at 1 and the lists at 0: rank 3 takes entry 2. A list too short for the rank
    // gives an empty sprite name, not a read past its end.
    const auto index = static_cast<std::size_t>(rank - 1);
    if (num) {
        num->SetEnabled(true);
        num->sprite = index < rankNumImages.size() ? rankNumImages[index] : std::string();
    }
    if (!icon) {
        return;
    }
    icon->sprite = index < rankIconImages.size() ? rankIconImages[index] : std::string();
    icon->GetGameObject().SetActive(true);
    // During a bounce the icon has a passing scale. Starting another now would record that as the
    // resting scale and leave the icon at the wrong size.
    if (seq && seq->IsActive()) {
        return;
    }
    engine::Ref<engine::GameObject> iconObject(&icon->GetGameObject());
    const glm::vec3 recorded = icon->GetTransform().LocalScale();
    // The punch is half the resting scale, so it stays in proportion: an icon at 0.8 is punched by
    // 0.4.
    auto punch = engine::Tweens::Punch(
        [iconObject] {
            return iconObject ? iconObject->GetTransform().LocalScale() : glm::vec3(1.0f);
        },
        [iconObject](const glm::vec3& s) {
            if (iconObject) {
                iconObject->GetTransform().SetLocalScale(s);
            }
        },
        recorded * 0.5f, 0.5f, 10, 1.0f);
    seq = engine::Tweens::NewSequence();
    seq->Append(punch);
    // The plate's entry may go with its character before the bounce ends.
    std::weak_ptr<NicknameInfo> self = weak_from_this();
    // Restores the exact recorded scale and empties `seq`, so the next rank change can bounce
    // again. A strong pointer here would form a cycle, since the entry owns the sequence and the
    // sequence holds this callback.
    seq->AppendCallback([self, iconObject, recorded] {
        if (iconObject) {
            iconObject->GetTransform().SetLocalScale(recorded);
        }
        if (auto info = self.lock()) {
            info->seq = nullptr;
        }
    });
    seq->SetLink([iconObject] { return static_cast<bool>(iconObject); });
}

NicknameManager::NicknameManager() : gaugeYellowAbove(Character2::tiredMovePointValue) {}

// A value equal to a limit falls into the lower band: with the default limit, exactly 0.5 is not
// green and goes on to the test against gaugeYellowAbove.
int NicknameManager::GaugeIndex(float value) const {
    if (value > gaugeGreenAbove) {
        return 0;
    }
    return value > gaugeYellowAbove ? 1 : 2;
}

void NicknameManager::Start() { camera_ = engine::Camera::Main(); }

void NicknameManager::LateUpdate() { PlaceLabels(); }

void NicknameManager::PlaceLabels() {
    // Looks for the main camera again whenever the reference is empty; until one is found, plates
    // keep their position.
    if (!camera_) {
        camera_ = engine::Camera::Main();
    }
    engine::Camera* camera = camera_.Get();
    for (const auto& info : nicknameInfoList) {
        Character2* chara = info->chara.Get();
        engine::RectTransform* rect = info->containerRectTransform.Get();
        if (!chara || !rect) {
            continue;
        }
        if (camera) {
            const glm::vec3 screen = camera->WorldToScreenPoint(chara->GetTransform().Position());
            rect->GetTransform().SetPosition({screen.x, screen.y, 0.0f});
        }
        // Comes after the move, so that with a camera a new plate is already over its character
        // when it shows.
        if (!rect->GetGameObject().ActiveSelf()) {
            rect->GetGameObject().SetActive(true);
        }
    }
}

engine::GameObject* NicknameManager::RegisterNickname(const std::string& nickname,
                                                      Character2& chara) {
    if (!nicknameLabelsBase) {
        return nullptr;
    }
    engine::GameObject* plate = engine::Instantiate(*nicknameLabelsBase, &GetTransform());
    if (!plate) {
        return nullptr;
    }
    // The plate appears at the first placement, over its character.
    plate->SetActive(false);
    // Parts are looked up by object name, and a missing one throws. A part that exists without the
    // expected component gives null, which the code below allows for.
    auto* text = TakePartComponent<engine::Text>(*plate, "NicknameText");
    auto* rankNum = TakePartComponent<engine::Image>(*plate, "RankNumImage");
    auto* rankIcon = TakePartComponent<engine::Image>(*plate, "RankIcon");
    engine::GameObject& gauge = TakePart(*plate, "MoveGauge");
    auto* gaugeImage = TakePartComponent<engine::Image>(*plate, "MoveGaugeImage");

    const bool own = chara.IsOwnCharacter();
    // Multiplies the template's own scale instead of replacing it: a gauge at 2 stays 2 for the
    // own character and becomes 1.5 for others.
    gauge.GetTransform().SetLocalScale(gauge.GetTransform().LocalScale() *
                                       (own ? 1.0f : kOthersGaugeScale));
    if (rankIcon) {
        rankIcon->GetGameObject().SetActive(false);
    }
    if (text) {
        // Nicknames come from other players: shown exactly as typed.
        text->richText = false;
        text->text = nickname;
        text->color = own ? ownColor : othersColor;
    }

    auto info = std::make_shared<NicknameInfo>();
    info->chara = &chara;
    info->nickname = nickname;
    info->nicknameLabel = text;
    info->rankNumImage = rankNum;
    info->rankIcon = rankIcon;
    info->containerRectTransform = engine::RectTransform::Of(*plate);
    nicknameInfoList.push_back(info);
    if (rankNum) {
        rankNum->SetEnabled(false);
    }

    const engine::Observable<engine::Unit> charaGone = chara.GetLifetime().OnDestroyAsObservable();
    // The scene's development settings, read once, now.
    auto look = std::make_shared<const BattleLook>(BattleLook::Current());
    std::weak_ptr<NicknameInfo> weakInfo = info;
    // Ends with the character through TakeUntil or with the manager through AddTo, whichever goes
    // first. The callback shares `look`, so the picture lists live as long as it does.
    chara.playerRank.AsObservable()
        .TakeUntil(charaGone)
        .Subscribe([weakInfo, look](const int& rank) {
            if (auto i = weakInfo.lock()) {
                i->SetRank(rank, look->rankNumImages, look->rankIconImages);
            }
        })
        .AddTo(*this);

    engine::Ref<engine::Image> fill(gaugeImage);
    chara.movePointValue.AsObservable()
        .TakeUntil(charaGone)
        .Subscribe([fill](const float& value) {
            if (engine::Image* image = fill.Get()) {
                image->SetFillAmount(value);
            }
        })
        .AddTo(*this);

    // The order is that of GaugeIndex, whose result picks straight from this array, so the two
    // must change together.
    const std::array<glm::vec4, 3> colors{look->moveGaugeGreen, look->moveGaugeYellow,
                                          look->moveGaugeRed};
    // Values are reduced to a band before DistinctUntilChanged, so the colour is written when the
    // band changes, not at each stamina step: 0.9, 0.8 and 0.6 all give index 0 and cause one
    // write.
    chara.movePointValue.AsObservable()
        .Select([this](const float& value) { return GaugeIndex(value); })
        .DistinctUntilChanged()
        .TakeUntil(charaGone)
        .Subscribe([fill, colors](const int& index) {
            if (engine::Image* image = fill.Get()) {
                image->color = colors[static_cast<std::size_t>(index)];
            }
        })
        .AddTo(*this);

    engine::Ref<engine::GameObject> plateRef(plate);
    charaGone
        .Subscribe([this, weakInfo, plateRef](const engine::Unit&) {
            // The locked pointer keeps the entry alive while it is being erased from the list.
            if (auto i = weakInfo.lock()) {
                if (i->seq) {
                    i->seq->Kill();
                }
                std::erase(nicknameInfoList, i);
            }
            if (plateRef) {
                plateRef->Destroy();
            }
        })
        .AddTo(*this);
    return plate;
}

}  // namespace game
