/*
 * Runs a bomb from its fuse to its explosion and leaves it ready for another use. Awake creates
 * the effects once, OnEnable restores the unexploded look, and StartCountDown launches a routine
 * that waits out the fuse, tests for a hit, swaps the image for the effects and finally
 * deactivates the object. The bomb image's enabled flag doubles as the record of whether it has
 * exploded, and thrower as the mark that a countdown is running. FlyTo moves the whole object
 * while BounceBomImage moves only the image inside it, so the two can run together.
 */
#include "game/legacy/field/BomFx.h"

#include "game/legacy/RendererColor.h"
#include "game/legacy/character/CharacterOld.h"

#include "game/core/CommonExtensions.h"

#include "engine/async/Wait.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <limits>

namespace game {

namespace {

const glm::vec4 kRed{174.0f / 255.0f, 50.0f / 255.0f, 29.0f / 255.0f, 1.0f};
const glm::vec4 kWhite{1.0f};

engine::GameObject* MakeEffect(const std::shared_ptr<engine::Prefab>& base,
                               engine::Transform& bomb) {
    if (!base) {
        return nullptr;
    }
    engine::GameObject* made = engine::Instantiate(*base);
    if (made) {
        CommonExtensions::ResetUnder(made->GetTransform(), &bomb);
    }
    return made;
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

void SetShown(const engine::Ref<engine::Renderer>& renderer, bool shown) {
    if (renderer) {
        renderer->SetEnabled(shown);
    }
}

}  // namespace

void BomFx::Awake() {
    fireworkFx = engine::Ref<engine::GameObject>(MakeEffect(fireworkFxBase, GetTransform()));
    explosionFx = engine::Ref<engine::GameObject>(MakeEffect(explosionFxBase, GetTransform()));
    if (damageArea) {
        // The pulse overwrites the area's colour, so the original is read once here and each
        // countdown starts again from it.
        damageAreaColor = RendererColor::Get(*damageArea);
    }
}

// Undoes what an earlier explosion left behind: effects showing, the image hidden, reddened and
// turned upright. The 30 degree tilt is the start of the turn that the countdown eases back to
// none.
void BomFx::OnEnable() {
    SetShown(fireworkFx, false);
    SetShown(explosionFx, false);
    SetShown(damageArea, false);
    if (bomImage) {
        bomImage->SetEnabled(true);
        RendererColor::Set(*bomImage, kWhite);
        bomImage->GetTransform().SetLocalRotation(engine::QuaternionFromEuler({0, 0, 30.0f}));
    }
    if (navMeshObstacle) {
        navMeshObstacle->SetEnabled(false);
    }
}

void BomFx::OnDisable() {
    KillTweens();
}

void BomFx::KillTweens() {
    // The list holds pointers to the members themselves, so each handle is cleared in place as
    // well as killed. A new tween member has to be added here, or it would run on after the bomb
    // is disabled.
    for (engine::TweenPtr* tween :
         {&colorTween_, &turnTween_, &flightTween_, &bounce_, &pulseTween}) {
        if (*tween) {
            (*tween)->Kill();
            *tween = nullptr;
        }
    }
}

bool BomFx::isCountingDown() const {
    // True from OnEnable until the explosion, so also before StartCountDown has been called. A
    // bomb without an image is never counting down and reads as exploded.
    return bomImage && bomImage->Enabled();
}

bool BomFx::Exploded() const {
    return !bomImage || !bomImage->Enabled();
}

void BomFx::StartCountDown(CharacterOld& by) {
    // A set thrower means the fuse is already lit, so a second call neither restarts it nor
    // changes who is credited. The routine clears it at the end.
    if (thrower) {
        return;
    }
    thrower = engine::Ref<CharacterOld>(&by);
    CountDownAndExplode(RoutineToken()).Forget();
}

void BomFx::SetEnableNavMeshObstacle(bool enable, float delay) {
    // The callback captures a copy of the reference rather than the bomb, and tests it, because
    // the obstacle may be gone when the delay ends.
    engine::Ref<engine::NavMeshObstacle> obstacle = navMeshObstacle;
    CommonExtensions::Delay(this, delay, [obstacle, enable] {
        if (obstacle) {
            obstacle->SetEnabled(enable);
        }
    });
}

void BomFx::FlyTo(glm::vec3 target, float seconds) {
    // An earlier flight is killed first, otherwise two tweens would both write the position.
    if (flightTween_) {
        flightTween_->Kill();
    }
    engine::Ref<BomFx> self(this);
    auto tween = engine::Tweens::To(
        [self] { return self ? self->GetTransform().Position() : glm::vec3(0.0f); },
        [self](const glm::vec3& p) {
            if (self) {
                self->GetTransform().SetPosition(p);
            }
        },
        target, seconds);
    tween->SetEase(engine::Ease::OutQuad).SetLink([self] { return static_cast<bool>(self); });
    flightTween_ = tween;
}

void BomFx::BounceBomImage(float time, float height) {
    if (!bomImage) {
        return;
    }
    engine::Ref<engine::Renderer> image = bomImage;
    auto get = [image] { return image ? image->GetTransform().LocalPosition().y : 0.0f; };
    auto set = [image](const float& y) {
        if (image) {
            glm::vec3 p = image->GetTransform().LocalPosition();
            p.y = y;
            image->GetTransform().SetLocalPosition(p);
        }
    };
    // The hop rises for about a third of the time and falls for two thirds: with time 0.6 that is
    // roughly 0.2 s up and 0.4 s down. It ends at local height 0 whatever height it started from.
    auto up = engine::Tweens::To(get, set, height, 0.33f * time);
    up->SetEase(engine::Ease::OutQuad);
    auto down = engine::Tweens::To(get, set, 0.0f, 0.66f * time);
    down->SetEase(engine::Ease::OutBounce);
    auto hop = engine::Tweens::NewSequence();
    hop->Append(up).Append(down);
    hop->SetLink([image] { return static_cast<bool>(image); });
    if (bounce_) {
        bounce_->Kill();
    }
    bounce_ = hop;
}

// Plays the warning, waits for the fuse, then explodes. Image and area are copied into local
// references so that the tween callbacks can test them without going through the bomb.
engine::Task<> BomFx::CountDownAndExplode(engine::CancellationToken token) {
    engine::Ref<engine::Renderer> image = bomImage;
    engine::Ref<engine::Renderer> area = damageArea;
    if (image) {
        // Red is reached 0.2 s before the explosion: a delay of 3 s gives a 2.8 s fade. Delays
        // under 0.2 s are clamped to a fade of zero length rather than a negative one.
        colorTween_ =
            engine::Tweens::To([image] { return image ? RendererColor::Get(*image) : kWhite; },
                               [image](const glm::vec4& c) {
                                   if (image) {
                                       RendererColor::Set(*image, c);
                                   }
                               },
                               kRed, std::max(0.0f, delayBom - 0.2f));
        colorTween_->SetEase(engine::Ease::InExpo).SetLink([image] {
            return static_cast<bool>(image);
        });
        turnTween_ = engine::Tweens::To(
            [image] {
                return image ? image->GetTransform().LocalRotation() : glm::quat(1, 0, 0, 0);
            },
            [image](const glm::quat& q) {
                if (image) {
                    image->GetTransform().SetLocalRotation(q);
                }
            },
            glm::quat(1, 0, 0, 0), 1.2f);
        turnTween_->SetEase(engine::Ease::InOutCubic).SetLink([image] {
            return static_cast<bool>(image);
        });
    }
    if (area) {
        area->SetEnabled(true);
        RendererColor::Set(*area, damageAreaColor);
        if (pulseTween) {
            pulseTween->Kill();
        }
        // The pulse swings the alpha between the base value and 0.3 above it, for instance 0.4 and
        // 0.7. It loops without end, so the explosion has to kill it.
        glm::vec4 brighter = damageAreaColor;
        brighter.w += 0.3f;
        pulseTween =
            engine::Tweens::To([area] { return area ? RendererColor::Get(*area) : glm::vec4(0); },
                               [area](const glm::vec4& c) {
                                   if (area) {
                                       RendererColor::Set(*area, c);
                                   }
                               },
                               brighter, 0.6f);
        pulseTween->SetLoops(-1, engine::LoopType::Yoyo).SetLink([area] {
            return static_cast<bool>(area);
        });
    }

    auto fuse = engine::Wait::Seconds(delayBom);
    co_await fuse;
    // The hit is tested while thrower is still set, since the attack names the thrower's owner.
    HitOwnCharacter();
    if (image) {
        // From here on Exploded() is true and isCountingDown() is false.
        image->SetEnabled(false);
    }
    if (pulseTween) {
        pulseTween->Kill();
        pulseTween = nullptr;
    }
    SetShown(area, false);
    SetShown(fireworkFx, true);
    SetShown(explosionFx, true);

    auto afterglow = engine::Wait::Seconds(kAfterglowSeconds);
    co_await afterglow;
    // The object stays active through the afterglow so that the effects can be seen. Clearing
    // thrower afterwards lets the next StartCountDown through.
    GetGameObject().SetActive(false);
    thrower = nullptr;
}

// Tests just the character held in CharacterOld::owner and reports the hit through its
// SendAttacked, so other characters are not judged here. Invincible and downed characters are
// spared, and without a collider nothing is hit.
void BomFx::HitOwnCharacter() {
    CharacterOld* own = CharacterOld::owner.Get();
    if (!own || own->state.IsInvincible() || own->state.IsDowned() || !collider) {
        return;
    }
    // The character counts as a single point, its position, not as a body with a width.
    const glm::vec3 at = own->GetTransform().Position();
    if (!BoundsContain(*collider, at)) {
        return;
    }
    const CharacterOld* by = thrower.Get();
    // When the thrower no longer exists the attack is credited to id 0.
    own->SendAttacked(by ? by->OwnerId() : 0,
                      KnockBackVector(GetTransform().Position(), at, kKnockBack));
}

// Tests the point against the world-aligned box that encloses the collider's eight corners, edges
// included. For a turned collider this is larger than the collider itself: a 1 by 1 box yawed by
// 45 degrees reaches about 0.71 along x and z instead of 0.5.
bool BomFx::BoundsContain(const engine::BoxCollider& box, const glm::vec3& point) {
    const engine::Transform& t = box.GetTransform();
    glm::vec3 lo(std::numeric_limits<float>::max());
    // lowest() is the most negative float, whereas min() would be the smallest positive one and
    // spoil boxes at negative coordinates.
    glm::vec3 hi(std::numeric_limits<float>::lowest());
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of the corner number picks the side on one axis: corner 5 has bits 1 and 4 set,
        // giving +x, -y, +z.
        const glm::vec3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                             (corner & 4) ? 0.5f : -0.5f);
        const glm::vec3 world = t.TransformPoint(box.center + sign * box.size);
        lo = glm::min(lo, world);
        hi = glm::max(hi, world);
    }
    return glm::all(glm::lessThanEqual(lo, point)) && glm::all(glm::lessThanEqual(point, hi));
}

// Gives a vector of the wanted length pointing from the first point to the second: from the origin
// to (3, 0, 4) with length 2 it is (1.2, 0, 1.6). Points that practically coincide give zero,
// which avoids dividing by zero.
glm::vec3 BomFx::KnockBackVector(const glm::vec3& from, const glm::vec3& to, float length) {
    const glm::vec3 d = to - from;
    const float magnitude = glm::length(d);
    return magnitude > 1e-5f ? d / magnitude * length : glm::vec3(0.0f);
}

}  // namespace game
