/*
 * Keeps every top-level tween in one process-wide state and advances them frame by frame. The
 * factories append to `incoming`; `Update` moves that list to the end of `running`, steps whatever
 * still runs and then erases the rest. The kill functions and `ActiveCount` look at both lists, so
 * a tween can be killed and counted from the moment it is made. The state is a function-local
 * static used without locks, so all calls have to come from one thread.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Module {
    // Tweens that have had at least one update call; advanced in order.
    std::vector<TweenPtr> running;
    // Tweens made since the last update call began.
    std::vector<TweenPtr> incoming;
    float timeScale = 1.0f;
    Ease defaultEase = Tweens::kDefaultEase;
    std::uint32_t nextShakeSeed = 1;
};

Module& TheModule() {
    static Module module;
    return module;
}

// A tween inside a sequence is left to its owner: this module does not step, count or kill it
// directly, and the next `Update` erases it from the list.
bool Runs(const TweenPtr& tween) {
    return tween && tween->IsActive() && !tween->IsInSequence();
}

template <class T>
std::shared_ptr<ValueTween<T>> MakeValueTween(Getter<T> getter, Setter<T> setter, T end,
                                              float duration) {
    // The default ease is read here, at creation, so a later `SetDefaultEase` leaves existing
    // tweens as they are.
    auto tween = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end,
                                                 duration, TheModule().defaultEase);
    TheModule().incoming.push_back(tween);
    return tween;
}

}  // namespace

void Tweens::Register(const TweenPtr& tween) {
    TheModule().incoming.push_back(tween);
}

void Tweens::Update(float deltaTime, float unscaledDeltaTime) {
    auto& m = TheModule();
    m.running.insert(m.running.end(), std::make_move_iterator(m.incoming.begin()),
                     std::make_move_iterator(m.incoming.end()));
    // The moved-from elements are still there as empty pointers until this clears them.
    m.incoming.clear();
    // Index loop: tweens made by callbacks go to `incoming`, and `Reset` may empty the list.
    for (std::size_t i = 0; i < m.running.size(); ++i) {
        // The copied pointer keeps the tween alive during its own step, even when a callback calls
        // `Reset` and empties the list.
        TweenPtr tween = m.running[i];
        if (Runs(tween))
            tween->Step(deltaTime, unscaledDeltaTime, m.timeScale);
    }
    // Erasing waits until the loop is over, because removing entries during it would shift the
    // indices and skip tweens.
    std::erase_if(m.running, [](const TweenPtr& t) { return !Runs(t); });
}

// Restores settings only; the tweens in both lists and the shake seed are left alone.
void Tweens::Init() {
    auto& m = TheModule();
    m.timeScale = 1.0f;
    m.defaultEase = kDefaultEase;
}

void Tweens::Reset() {
    auto& m = TheModule();
    std::vector<TweenPtr> all = std::move(m.running);
    all.insert(all.end(), m.incoming.begin(), m.incoming.end());
    m.running.clear();
    m.incoming.clear();
    // Both lists are already empty here, and `all` keeps the tweens alive while they are dropped.
    // There is no `Runs` filter, so listed tweens that belong to a sequence are dropped too.
    for (auto& tween : all)
        if (tween)
            tween->Drop();
    m.nextShakeSeed = 1;
    Init();
}

void Tweens::SetTimeScale(float scale) {
    // A negative scale is stored as 0: -2 becomes 0, while 0.5 stays 0.5.
    TheModule().timeScale = std::max(scale, 0.0f);
}
float Tweens::TimeScale() {
    return TheModule().timeScale;
}
void Tweens::SetDefaultEase(Ease ease) {
    TheModule().defaultEase = ease;
}
Ease Tweens::DefaultEase() {
    return TheModule().defaultEase;
}

namespace {

template <class Predicate>
std::size_t KillWhere(bool complete, Predicate matches) {
    auto& m = TheModule();
    // Killing runs callbacks, which may make tweens: work on a copy.
    std::vector<TweenPtr> all = m.running;
    all.insert(all.end(), m.incoming.begin(), m.incoming.end());
    std::size_t killed = 0;
    for (auto& tween : all) {
        // Checked again for each tween, because an earlier kill's callback may have ended this
        // one. With A, B and C running, if A's OnKill kills C, this call returns 2. Tweens made by
        // such callbacks are not in the copy and survive.
        if (!Runs(tween) || !matches(*tween))
            continue;
        tween->Kill(complete);
        ++killed;
    }
    return killed;
}

}  // namespace

std::size_t Tweens::KillAll(bool complete) {
    return KillWhere(complete, [](const Tween&) { return true; });
}

std::size_t Tweens::Kill(const void* target, bool complete) {
    // Null is the target of every tween that was never tagged, so without this check a null
    // argument would kill all of those.
    if (target == nullptr)
        return 0;
    return KillWhere(complete, [target](const Tween& t) { return t.Target() == target; });
}

std::size_t Tweens::ActiveCount() {
    const auto& m = TheModule();
    // Ended tweens stay listed until the next `Update`, so the list sizes alone would count too
    // many.
    return static_cast<std::size_t>(std::count_if(m.running.begin(), m.running.end(), Runs) +
                                    std::count_if(m.incoming.begin(), m.incoming.end(), Runs));
}

std::shared_ptr<FloatTween> Tweens::To(Getter<float> getter, Setter<float> setter, float end,
                                       float duration) {
    return MakeValueTween<float>(std::move(getter), std::move(setter), end, duration);
}

std::shared_ptr<Vec2Tween> Tweens::To(Getter<glm::vec2> getter, Setter<glm::vec2> setter,
                                      glm::vec2 end, float duration) {
    return MakeValueTween<glm::vec2>(std::move(getter), std::move(setter), end, duration);
}

std::shared_ptr<Vec3Tween> Tweens::To(Getter<glm::vec3> getter, Setter<glm::vec3> setter,
                                      glm::vec3 end, float duration) {
    return MakeValueTween<glm::vec3>(std::move(getter), std::move(setter), end, duration);
}

std::shared_ptr<ColorTween> Tweens::To(Getter<glm::vec4> getter, Setter<glm::vec4> setter,
                                       glm::vec4 end, float duration) {
    return MakeValueTween<glm::vec4>(std::move(getter), std::move(setter), end, duration);
}

std::shared_ptr<QuatTween> Tweens::To(Getter<glm::quat> getter, Setter<glm::quat> setter,
                                      glm::quat end, float duration) {
    return MakeValueTween<glm::quat>(std::move(getter), std::move(setter), end, duration);
}

std::shared_ptr<FloatTween> Tweens::Value(float from, float to, float duration,
                                          std::function<void(float)> onValue) {
    // Without `onValue` the setter stays empty and `ValueTween::Render` skips it; the tween still
    // takes its time and runs its callbacks.
    Setter<float> setter;
    if (onValue)
        setter = [onValue = std::move(onValue)](const float& v) { onValue(v); };
    // The constant getter makes `from` the start value. From 2 to 10, an eased progress of 0.25
    // gives 2 + 8 * 0.25 = 4.
    return MakeValueTween<float>([from] { return from; }, std::move(setter), to, duration);
}

std::shared_ptr<PunchTween> Tweens::Punch(Getter<glm::vec3> getter, Setter<glm::vec3> setter,
                                          glm::vec3 punch, float duration, int vibrato,
                                          float elasticity) {
    auto t = std::make_shared<PunchTween>(std::move(getter), std::move(setter), punch, duration,
                                          vibrato, elasticity);
    Register(t);
    return t;
}

std::shared_ptr<ShakeTween> Tweens::Shake(Getter<glm::vec3> getter, Setter<glm::vec3> setter,
                                          float duration, glm::vec3 strength, int vibrato,
                                          bool fadeOut) {
    // Each shake takes the next seed: 1, then 2, and so on. `Reset` goes back to 1, so shakes made
    // in the same order afterwards get the same seeds.
    auto t = std::make_shared<ShakeTween>(std::move(getter), std::move(setter), duration, strength,
                                          vibrato, fadeOut, TheModule().nextShakeSeed++);
    Register(t);
    return t;
}

std::shared_ptr<JumpTween> Tweens::Jump(Getter<glm::vec3> getter, Setter<glm::vec3> setter,
                                        glm::vec3 end, float power, int jumps, float duration) {
    auto t = std::make_shared<JumpTween>(std::move(getter), std::move(setter), end, power, jumps,
                                         duration, TheModule().defaultEase);
    Register(t);
    return t;
}

// A sequence is registered like any other tween, so `Update` steps it as one top-level entry.
SequencePtr Tweens::NewSequence() {
    auto s = std::make_shared<Sequence>();
    Register(s);
    return s;
}

}  // namespace engine
