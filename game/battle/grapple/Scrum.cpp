/*
 * Runs a grapple on a reusable scene object: it is placed and activated, characters join, and it
 * switches itself off and becomes ready again once no living member remains. Each of the first two
 * members is watched, so that leaving for another scrum or being destroyed takes it out of the
 * list. Smoke and turning run on frame updates that end when the object is disabled. The sound and
 * effect services are held weakly and looked up again when gone.
 */
#include "game/battle/grapple/Scrum.h"

#include "game/battle/character/Character2.h"
#include "game/battle/presentation/EffectPools.h"
#include "game/battle/presentation/SoundEffects.h"
#include "game/core/CommonExtensions.h"

#include "engine/anim/AnimComponents.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/net/session/NetworkView.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace game {

using engine::Rx;

namespace {

// The services are reached through interfaces, so the cast finds the component behind one to watch
// its lifetime. A service that is no component gives an empty handle, and Pools and Sounds then
// return none.
template <class T>
engine::Ref<engine::Component> HandleOf(T* service) {
    return engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(service));
}

engine::ParticleSystemComponent* ParticlesOf(engine::GameObject& object) {
    if (auto* ps = object.GetComponent<engine::ParticleSystemComponent>()) {
        return ps;
    }
    return object.GetComponentInChildren<engine::ParticleSystemComponent>(true);
}

}  // namespace

void Scrum::Awake() {
    pools_ = IEffectPools::Find();
    poolsHandle_ = HandleOf(pools_);
    sounds_ = ISoundEffects::Find();
    soundsHandle_ = HandleOf(sounds_);
}

// The scene's services may be created after the pool of scrums; look again when the one taken
// at creation is missing or gone.
IEffectPools* Scrum::Pools() {
    if (!poolsHandle_) {
        pools_ = IEffectPools::Find();
        poolsHandle_ = HandleOf(pools_);
    }
    return poolsHandle_ ? pools_ : nullptr;
}

ISoundEffects* Scrum::Sounds() {
    if (!soundsHandle_) {
        sounds_ = ISoundEffects::Find();
        soundsHandle_ = HandleOf(sounds_);
    }
    return soundsHandle_ ? sounds_ : nullptr;
}

// The object must be active before the smoke starts, because the smoke's subscription lasts only
// until the scrum is disabled.
void Scrum::StartScrum(const glm::vec3& position) {
    GetTransform().SetPosition(position);
    GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    GetGameObject().SetActive(true);
    PlayScrumSmoke();
    state = ScrumState::Scrumming;
    if (ISoundEffects* sounds = Sounds()) {
        sounds->PlaySE(kGrabSound, 1.0f, &GetGameObject());
    }
}

// The smoke is a separate object that follows the scrum frame by frame. When the scrum is
// disabled, the completion callback stops the particles and switches the smoke off after a delay.
void Scrum::PlayScrumSmoke() {
    IEffectPools* pools = Pools();
    engine::GameObject* made =
        pools ? pools->GetPooled(kSmokePool, GetTransform().Position()) : nullptr;
    if (!made) {
        return;
    }
    engine::Ref<engine::GameObject> smoke(made);
    if (auto* ps = ParticlesOf(*made)) {
        ps->Play();
    }
    engine::Ref<engine::Component> poolsHost = poolsHandle_;
    engine::Ref<Scrum> self(this);
    TakeUntilDisable(Rx::EveryUpdate(), GetLifetime())
        .Subscribe(
            [self, smoke](const std::int64_t&) {
                if (self && smoke) {
                    smoke->GetTransform().SetPosition(self->GetTransform().Position());
                }
            },
            {},
            [smoke, poolsHost] {
                if (!smoke) {
                    return;
                }
                if (auto* ps = ParticlesOf(*smoke)) {
                    ps->Stop();
                }
                // The puff fades out before the smoke goes back to its pool.
                engine::Ref<engine::GameObject> later = smoke;
                // The pools host the delay, since the scrum itself has just been disabled.
                const auto delayed =
                    CommonExtensions::Delay(poolsHost.Get(), kSmokeReturnDelay, [later] {
                        if (later) {
                            later->SetActive(false);
                        }
                    });
                // If no delay could be set up, the smoke is switched off at once, or it would stay
                // active.
                if (!delayed) {
                    smoke->SetActive(false);
                }
            })
        .AddTo(*this);
}

void Scrum::ShowStartFx() {
    IEffectPools* pools = Pools();
    if (!pools) {
        return;
    }
    const glm::vec3 at = GetTransform().Position();
    // The focus lines keep their height and depth and only follow the scrum sideways.
    if (engine::GameObject* focus = pools->GetPooled(kFocusPool, glm::vec3(0.0f))) {
        glm::vec3 p = focus->GetTransform().Position();
        p.x = at.x;
        focus->GetTransform().SetPosition(p);
    }
    pools->GetPooled(kStartSplashPool, at);
    pools->GetPooled(kGiongoPool, at);
}

// chara.currentScrum must already be this scrum when this is called, or the check at the end takes
// the character out again.
void Scrum::AddMember(Character2& chara) {
    members.emplace_back(&chara);
    if (members.size() > 2) {
        return;
    }
    Character2* const who = &chara;
    engine::Ref<Scrum> self(this);
    MemberWatch watch;
    watch.chara = engine::Ref<Character2>(who);
    watch.destroyWatch = chara.GetLifetime()
                             .OnDestroyAsObservable()
                             .Subscribe([self, who](const engine::Unit&) {
                                 if (Scrum* s = self.Get()) {
                                     s->OnMemberDestroyed(who);
                                 }
                             })
                             .AddTo(*this);
    // Stored before the next subscription, whose callback runs at once with the current value and
    // may call DropWatch. For the same reason the entry is searched for again below rather than
    // taken from the end.
    watches_.push_back(watch);
    // Subscribing tells the current value, this scrum, which is not a change.
    const engine::Disposable scrumWatch =
        chara.currentScrum
            .Subscribe([self, who](const engine::Ref<Scrum>& now) {
                Scrum* s = self.Get();
                if (!s || now.Get() == s) {
                    return;
                }
                s->DropWatch(who);
                s->RemoveMember(who);
            })
            .AddTo(*this);
    for (MemberWatch& w : watches_) {
        if (w.chara.Get() == who) {
            w.scrumWatch = scrumWatch;
        }
    }
    if (chara.currentScrum.Value().Get() != this) {
        // Already gone again while joining.
        DropWatch(who);
        RemoveMember(who);
    }
}

// Ends both subscriptions of the character and clears those of characters already destroyed. A
// second call for the same character finds nothing to do, which AddMember relies on.
void Scrum::DropWatch(Character2* chara) {
    for (auto it = watches_.begin(); it != watches_.end();) {
        if (it->chara.Get() == chara || !it->chara) {
            it->destroyWatch.Dispose();
            it->scrumWatch.Dispose();
            it = watches_.erase(it);
        } else {
            ++it;
        }
    }
}

bool Scrum::ContainsMember(const Character2& chara) const {
    return std::any_of(members.begin(), members.end(),
                       [&chara](const engine::Ref<Character2>& m) { return m.Get() == &chara; });
}

std::vector<Character2*> Scrum::Members() const {
    std::vector<Character2*> out;
    for (const auto& m : members) {
        if (Character2* c = m.Get()) {
            out.push_back(c);
        }
    }
    return out;
}

void Scrum::RemoveMember(Character2* chara) {
    const auto it = std::find_if(members.begin(), members.end(),
                                 [chara](const engine::Ref<Character2>& m) { return m == chara; });
    if (it != members.end()) {
        members.erase(it);
    }
    FreeWhenNobodyIsLeft();
}

// References to destroyed members count as gone, so the list need not be empty here. Outside of a
// running scrum nothing happens, so repeated calls are harmless to one that is already ready.
void Scrum::FreeWhenNobodyIsLeft() {
    const bool anyLeft = std::any_of(members.begin(), members.end(),
                                     [](const engine::Ref<Character2>& m) { return bool(m); });
    if (anyLeft || !IsScrumming()) {
        return;
    }
    members.clear();
    // Disabling also ends the smoke's following and any turn in progress.
    GetGameObject().SetActive(false);
    state = ScrumState::Ready;
}

void Scrum::OnMemberDestroyed(Character2* chara) {
    // The member still reads as alive while its destruction is told, so it is taken out
    // first; then the scrum frees itself even when the other member had left before.
    DropWatch(chara);
    const auto it = std::find_if(members.begin(), members.end(),
                                 [chara](const engine::Ref<Character2>& m) { return m == chara; });
    if (it != members.end()) {
        members.erase(it);
    }
    // Unlike a throw's release, nobody stays: a thrower whose partner went has nothing left
    // to throw, and a partner whose thrower went waits for a throw that never comes, so it
    // is back on its feet and released like the others.
    const std::vector<engine::Ref<Character2>> snapshot = members;
    // A copy is walked because a release can change a member's currentScrum, and the watch then
    // erases from `members`.
    for (const auto& m : snapshot) {
        Character2* c = m.Get();
        if (!c) {
            continue;
        }
        if (c->State() == CharaState::Kuzure && c->GetThrowerChara() == chara) {
            c->SetIdleState();
        }
        c->EndScrumAndRepelled(true, false);
    }
    FreeWhenNobodyIsLeft();
}

// Passes over `except` and whoever is throwing or about to be thrown, so a throw under way is not
// broken off. With null for `except`, only the latter are spared.
void Scrum::ReleaseAll(Character2* except, bool repel) {
    const std::vector<engine::Ref<Character2>> snapshot = members;
    for (const auto& m : snapshot) {
        Character2* c = m.Get();
        if (!c || c == except || c->IsNageOrKuzure()) {
            continue;
        }
        c->EndScrumAndRepelled(repel, false);
    }
}

// The order does not matter: owners 3 and 7 match both (3, 7) and (7, 3). A character without a
// view counts as owner 0.
bool Scrum::MatchWithOwnerId(std::uint32_t a, std::uint32_t b) const {
    if (members.size() < 2) {
        return false;
    }
    const Character2* first = members[0].Get();
    const Character2* second = members[1].Get();
    if (!first || !second) {
        return false;
    }
    auto owner = [](const Character2& c) -> std::uint32_t {
        const auto* view = c.GetGameObject().GetComponent<engine::NetworkView>();
        return view ? view->OwnerId() : 0;
    };
    const std::uint32_t x = owner(*first);
    const std::uint32_t y = owner(*second);
    return (x == a && y == b) || (x == b && y == a);
}

// Squared, so 3 apart on x and 4 on z gives 25. Zero also stands for a missing member, so it does
// not prove that two characters touch.
float Scrum::GetSqrMagBetween2Chara() const {
    if (members.size() < 2 || !members[0] || !members[1]) {
        return 0.0f;
    }
    const glm::vec3 d =
        members[0]->GetTransform().Position() - members[1]->GetTransform().Position();
    return glm::dot(d, d);
}

// Only "ReleaseAll" has an effect; other names are ignored.
void Scrum::SetInvokeMethodName(const std::string& name) {
    if (name == "ReleaseAll") {
        ReleaseAll(nullptr, true);
    }
}

// The shorter way round, above -180 and up to 180. From 350 to 10 the difference is -340, which
// becomes 20; from 180 to 0 it is -180, which becomes 180.
float Scrum::DeltaYaw(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) {
        d -= 360.0f;
    } else if (d <= -180.0f) {
        d += 360.0f;
    }
    return d;
}

// Heading in degrees, 0 along +z and 90 along +x; (-1, 0, 0) gives -90, which becomes 270. Height
// is ignored. The length test is a negated greater-than so that NaN fails it too. On false, `yaw`
// is left untouched.
bool Scrum::YawOf(const glm::vec3& direction, float& yaw) {
    if (!(direction.x * direction.x + direction.z * direction.z > 1e-12f) ||
        !std::isfinite(direction.x) || !std::isfinite(direction.z)) {
        return false;
    }
    yaw = glm::degrees(std::atan2(direction.x, direction.z));
    if (yaw < 0.0f) {
        yaw += 360.0f;
    }
    return true;
}

// Fixes the target heading once and leaves the turning to RotateStep for at most rotateTime.
// `relative` takes the reference's rotation out of the offset and puts the scrum's in: with the
// scrum at yaw 90, the reference at 30 and the target at a heading of 20, the goal is 20 - 30 + 90
// = 80.
void Scrum::RotateALittle(const glm::vec3& target, const engine::Transform& reference,
                          float speedFactor) {
    const glm::quat relative = GetTransform().Rotation() * glm::inverse(reference.Rotation());
    float current = GetTransform().EulerAngles().y;
    current = std::fmod(current, 360.0f);
    if (current < 0.0f) {
        current += 360.0f;
    }
    float targetYaw = 0.0f;
    // A point straight above or on the scrum gives no heading to turn to.
    if (!YawOf(relative * (target - GetTransform().Position()), targetYaw) ||
        !std::isfinite(speedFactor)) {
        return;
    }
    currentYaw_ = current;
    // Ends a turn still running, so that two do not step currentYaw_ together.
    rotateSubscription.Set(engine::Disposable());
    engine::Ref<Scrum> self(this);
    rotateSubscription.Set(
        TakeUntilDisable(Rx::EveryUpdate().TakeUntil(Rx::Timer(rotateTime)), GetLifetime())
            .Subscribe([self, targetYaw, speedFactor](const std::int64_t&) {
                if (Scrum* s = self.Get()) {
                    s->RotateStep(targetYaw, speedFactor);
                }
            })
            .AddTo(*this));
}

// Turns at a constant rate and stops within two steps of the goal, so as not to swing past it. At
// 90 degrees a second and 1/30 s a frame, a step is 3 degrees: with 7 left it turns on, with 5
// left it stops.
void Scrum::RotateStep(float targetYaw, float speedFactor) {
    const float step = rotationSpeed * speedFactor * engine::Time::DeltaTime();
    const float remaining = DeltaYaw(currentYaw_, targetYaw);
    if (std::fabs(remaining) < 2.0f * step) {
        rotateSubscription.Set(engine::Disposable());
        return;
    }
    currentYaw_ += remaining > 0.0f ? step : -step;
    // The rotation is built from the yaw alone, so any tilt the scrum had is dropped.
    GetTransform().SetRotation(
        glm::angleAxis(glm::radians(currentYaw_), glm::vec3(0.0f, 1.0f, 0.0f)));
}

}  // namespace game
