/*
 * Dresses a banner with the picture of a flag from the master list and keeps it behind its
 * carrier. Awake records the resting scale and mesh pose and makes the flag's own material, all of
 * which Init and ThrownAway rely on. Init looks up and checks the picture, then starts late-frame
 * streams for mirroring and following that end when the banner is disabled or the carrier is
 * destroyed. ThrownAway animates only the mesh part's local pose, so it doesn't compete with the
 * follow, which moves the root.
 */
#include "game/battle/presentation/Flag.h"

#include "game/battle/character/Character2.h"
#include "game/online/PlayerDataStore.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/data/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Rx.h"
#include "engine/tween/Tweens.h"

#include <cmath>

namespace game {

namespace {

// Yaw readings come back through a quaternion; this much either side of a bound is the bound.
constexpr float kYawBoundSlack = 1e-3f;

}  // namespace

// Wraps the yaw into 0 to 360 first, as fmod keeps the sign: -90 becomes 270 and isn't mirrored,
// while 450 becomes 90 and is. Exactly 0 or 180 counts as not mirrored.
bool Flag::NeedsMirror(float yaw) {
    yaw = std::fmod(yaw, 360.0f);
    if (yaw < 0.0f) {
        yaw += 360.0f;
    }
    return yaw > kYawBoundSlack && yaw < 180.0f - kYawBoundSlack;
}

// Strict on purpose: two dots in a row are refused anywhere, so "a..b" fails too, as does a
// leading '~'. The cast to unsigned keeps bytes of 0x80 and above, as in UTF-8 names, from
// counting as control characters where char is signed.
bool Flag::IsPlainPictureName(std::string_view name) {
    if (name.empty() || name == "." || name.find("..") != std::string_view::npos) {
        return false;
    }
    for (char c : name) {
        // Separators of both kinds, drive letters and control characters.
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) {
            return false;
        }
    }
    return name.front() != '~';
}

void Flag::Awake() {
    baseScale_ = GetTransform().LocalScale();
    if (engine::MeshRenderer* mesh = meshRenderer.Get()) {
        meshBasePosition_ = mesh->GetTransform().LocalPosition();
        meshBaseEuler_ = mesh->GetTransform().LocalEulerAngles();
        const auto shared = mesh->SharedMaterial();
        // A copy, so that setting this flag's texture leaves the shared material, and whatever
        // else uses it, unchanged.
        propertyBlock_ = shared ? std::make_shared<engine::Material>(*shared)
                                : std::make_shared<engine::Material>("Unlit/Texture");
    } else {
        propertyBlock_ = std::make_shared<engine::Material>("Unlit/Texture");
    }
}

// Deactivating also ends the streams Init started, so a banner activated again follows its carrier
// only after another Init.
void Flag::HideFlag() { GetGameObject().SetActive(false); }

// Works from the recorded scale instead of negating the current one, so repeated calls with the
// same value give the same result.
void Flag::ApplyMirror(bool mirrored) {
    GetTransform().SetLocalScale(
        {mirrored ? -baseScale_.x : baseScale_.x, baseScale_.y, baseScale_.z});
}

void Flag::FollowCarrier() {
    if (Character2* c = carrier_.Get()) {
        GetTransform().SetPosition(c->GetTransform().Position() + kOffset);
    }
}

bool Flag::Init(Character2& chara, int flagId) {
    const MFlag* record = nullptr;
    for (const MFlag& flag : PlayerDataStore::I().Flags) {
        if (flag.id == flagId) {
            record = &flag;
            break;
        }
    }
    if (!record || record->textureName.empty()) {
        HideFlag();
        return false;
    }
    carrier_ = &chara;
    // The picture name comes from the web service: it may only name a file of the flag folder.
    if (!IsPlainPictureName(record->textureName)) {
        engine::Debug::LogError("!! Flag picture name refused : {0} : {1}", flagId,
                                record->textureName);
        HideFlag();
        return false;
    }
    auto texture = engine::Resources::Load<engine::Texture2D>(kTextureFolder + record->textureName);
    if (!texture) {
        engine::Debug::LogWarning("!! Flag picture missing : {0}", record->textureName);
        HideFlag();
        return false;
    }
    // Only the first material slot is replaced; further slots of the mesh keep theirs.
    propertyBlock_->SetTexture("_MainTex", texture);
    if (engine::MeshRenderer* mesh = meshRenderer.Get()) {
        if (mesh->materials.empty()) {
            mesh->materials.push_back(propertyBlock_);
        } else {
            mesh->materials[0] = propertyBlock_;
        }
    }

    const auto carrierGone = chara.GetLifetime().OnDestroyAsObservable();
    engine::Ref<Character2> carrier(&chara);
    // The merged Return supplies the current facing at once, so the banner needn't wait for a late
    // frame to be mirrored correctly. DistinctUntilChanged then lets the scale be written only
    // when the side changes.
    engine::TakeUntilDisable(engine::Rx::EveryLateUpdate(), GetLifetime())
        .TakeUntil(carrierGone)
        .Select([carrier](const std::int64_t&) {
            return carrier && NeedsMirror(carrier->GetTransform().EulerAngles().y);
        })
        .Merge(engine::Rx::Return(NeedsMirror(chara.GetTransform().EulerAngles().y)))
        .DistinctUntilChanged()
        .Subscribe([this](const bool& mirrored) { ApplyMirror(mirrored); })
        .AddTo(*this);

    // Placed once by hand, because the stream below first moves it on a later late update.
    FollowCarrier();
    engine::TakeUntilDisable(engine::Rx::EveryLateUpdate(), GetLifetime())
        .TakeUntil(carrierGone)
        .Subscribe([this](const std::int64_t&) { FollowCarrier(); })
        .AddTo(*this);

    engine::TakeUntilDisable(carrierGone, GetLifetime())
        .Subscribe([this](const engine::Unit&) { HideFlag(); })
        .AddTo(*this);
    return true;
}

void Flag::ThrownAway() {
    engine::MeshRenderer* mesh = meshRenderer.Get();
    if (!mesh) {
        return;
    }
    engine::Ref<engine::GameObject> part(&mesh->GetGameObject());
    // Starts from the recorded rest position, so a throw during an earlier jump doesn't raise the
    // base height.
    part->GetTransform().SetLocalPosition(meshBasePosition_);
    const glm::vec3 base = meshBasePosition_;
    const glm::vec3 euler = meshBaseEuler_;
    auto rise = engine::Tweens::To(
        [part] { return part ? part->GetTransform().LocalPosition().y : 0.0f; },
        [part](const float& y) {
            if (part) {
                glm::vec3 p = part->GetTransform().LocalPosition();
                p.y = y;
                part->GetTransform().SetLocalPosition(p);
            }
        },
        base.y + 3.0f, 0.6f);
    rise->SetEase(engine::Ease::OutCubic);
    // Two yoyo loops are one jump: 3 units up in 0.6 s and back down in 0.6 s.
    rise->SetLoops(2, engine::LoopType::Yoyo);
    // The angles are tweened as numbers, so the spin turns the whole way round.
    auto spinAngles = std::make_shared<glm::vec3>(euler);
    auto spin = engine::Tweens::To(
        [spinAngles] { return *spinAngles; },
        [part, spinAngles](const glm::vec3& e) {
            *spinAngles = e;
            if (part) {
                part->GetTransform().SetLocalEulerAngles(e);
            }
        },
        glm::vec3(euler.x + 360.0f, euler.y, 0.0f), 0.6f);
    spin->SetEase(engine::Ease::Linear);
    // Each loop is a full turn about x in 0.6 s, so two turns fill the 1.2 s of the jump.
    spin->SetLoops(2, engine::LoopType::Restart);
    // The spin ends at x + 360 and z 0, so the recorded angles are put back, which matters when
    // the resting z isn't 0.
    spin->OnComplete([part, euler] {
        if (part) {
            part->GetTransform().SetLocalEulerAngles(euler);
        }
    });
    auto seq = engine::Tweens::NewSequence();
    seq->Append(rise).Join(spin);
    seq->SetLink([part] { return static_cast<bool>(part); });
}

}  // namespace game
