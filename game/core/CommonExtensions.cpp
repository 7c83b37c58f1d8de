/*
 * Implements the helpers that are not templates: timed and conditional routines, agent path
 * checks, transform resets, tween awaiting and index resolution. Delay and WaitWhileThen share one
 * pattern: Own checks the component, Link ties a stop handle to the component's routine token, and
 * the routine then starts unawaited. The caller gets the same stop handle back as a disposable, so
 * either side can end the routine.
 */
#include "game/core/CommonExtensions.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavScene.h"

namespace game {
namespace {

// A stop handle of its own, also pulled by the component's routine token; the link is undone
// when the routine ends so a long-lived component does not collect dead links.
struct OwnedRoutine {
    engine::CancellationTokenSource stop;
    // Shared so that the routine can undo the registration that Link stores in it.
    std::shared_ptr<engine::Disposable> link = std::make_shared<engine::Disposable>();
};

// The guard shared by Delay and WaitWhileThen; an empty result means nothing was started.
std::optional<OwnedRoutine> Own(engine::Component* component) {
    if (!component || !component->IsActiveAndEnabled()) {
        return std::nullopt;
    }
    return OwnedRoutine{};
}

// Must run before the routine starts: WaitWhileRoutine can finish within the call, and a link
// stored after that would never be disposed.
void Link(engine::Component& component, OwnedRoutine& routine) {
    auto stop = routine.stop;
    *routine.link = component.RoutineToken().Register([stop] { stop.Cancel(); });
}

engine::Task<> DelayRoutine(engine::CancellationToken token,
                            std::shared_ptr<engine::Disposable> link, float seconds,
                            std::function<void()> action) {
    co_await engine::Wait::Seconds(seconds);
    // Undone before the action, so the link is gone even if the action throws or destroys the
    // component.
    link->Dispose();
    action();
}

engine::Task<> WaitWhileRoutine(engine::CancellationToken token,
                                std::shared_ptr<engine::Disposable> link,
                                std::function<bool()> condition, std::function<void()> action) {
    while (condition()) {
        co_await engine::Wait::NextFrame();
    }
    link->Dispose();
    action();
}

}  // namespace

// Seeded once, on first use; later callers continue the same sequence.
std::mt19937& CommonExtensions::Random() {
    static std::mt19937 random{std::random_device{}()};
    return random;
}

float CommonExtensions::Product(const std::vector<float>& values) {
    // Without this test an empty list would give 1, the starting value of the product.
    if (values.empty()) {
        return 0.0f;
    }
    float product = 1.0f;
    for (float v : values) {
        product *= v;
    }
    return product;
}

// A null parent keeps the current one and resets just the local pose. The pose is written after
// the move, so whatever SetParent did to it is overwritten. The quaternion takes w first, so 1, 0,
// 0, 0 is no rotation.
void CommonExtensions::ResetUnder(engine::Transform& transform, engine::Transform* parent) {
    if (parent) {
        transform.SetParent(parent, true);
    }
    transform.SetLocalPosition(glm::vec3(0.0f));
    transform.SetLocalScale(glm::vec3(1.0f));
    transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

std::optional<engine::Disposable> CommonExtensions::Delay(engine::Component* component,
                                                          float seconds,
                                                          std::function<void()> action) {
    auto routine = Own(component);
    if (!routine) {
        return std::nullopt;
    }
    Link(*component, *routine);
    DelayRoutine(routine->stop.Token(), routine->link, seconds, std::move(action)).Forget();
    return routine->stop.AsDisposable();
}

std::optional<engine::Disposable> CommonExtensions::WaitWhileThen(engine::Component* component,
                                                                  std::function<bool()> condition,
                                                                  std::function<void()> action) {
    auto routine = Own(component);
    if (!routine) {
        return std::nullopt;
    }
    Link(*component, *routine);
    WaitWhileRoutine(routine->stop.Token(), routine->link, std::move(condition), std::move(action))
        .Forget();
    return routine->stop.AsDisposable();
}

engine::Disposable CommonExtensions::StopOnPathChange(engine::NavMeshAgent& agent,
                                                      std::function<bool()> condition,
                                                      float seconds) {
    engine::Ref<engine::NavMeshAgent> ref(&agent);
    // A destroyed agent reads as Invalid, which the filter drops. The filter stands before the
    // condition, so the condition is not asked about invalid paths.
    auto statuses = engine::Rx::ObserveEveryValueChanged(
                        [ref] { return ref ? ref->PathStatus() : engine::NavPathStatus::Invalid; })
                        .Where([](const engine::NavPathStatus& s) {
                            return s != engine::NavPathStatus::Invalid;
                        })
                        .TakeWhile([condition](const engine::NavPathStatus&) {
                            return !condition || condition();
                        })
                        .TakeUntil(engine::Rx::Timer(seconds));
    return statuses
        .Subscribe([ref](const engine::NavPathStatus&) {
            if (ref) {
                ref->SetStopped(true);
            }
        })
        .AddTo(agent);
}

// Adds up the straight pieces between corners: (0,0,0), (3,0,0), (3,0,4) gives 3 + 4 = 7. Just an
// invalid status is refused, so a partial path returns the length of the part it covers.
float CommonExtensions::PathLength(const engine::NavMeshAgent& agent, const glm::vec3& target) {
    const engine::NavPath path = engine::NavScene::Current().CalculatePath(
        agent.GetTransform().Position(), target, static_cast<std::uint32_t>(agent.areaMask));
    if (path.status == engine::NavPathStatus::Invalid || path.corners.size() < 2) {
        return 0.0f;
    }
    float length = 0.0f;
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        length += glm::distance(path.corners[i - 1], path.corners[i]);
    }
    return length;
}

engine::Task<bool> CommonExtensions::GetAwaiter(const std::shared_ptr<engine::Tween>& tween) {
    engine::TaskCompletionSource<bool> source;
    // The callback needs its own id to remove itself, but the id is known only after AddOnComplete
    // returns, so both share this holder.
    auto id = std::make_shared<engine::Tween::CallbackId>(0);
    // Weak, because a strong pointer inside the tween's own callback would keep the tween alive.
    std::weak_ptr<engine::Tween> weak = tween;
    *id = tween->AddOnComplete([weak, id, source] {
        if (auto t = weak.lock()) {
            t->RemoveCallback(*id);
        }
        source.TrySetResult(true);
    });
    return source.GetTask();
}

// Resolves a negative index from the end and accepts count itself, since Slice uses the result as
// a bound and not to read an element. With 5 elements, -1 becomes 4, 5 stays 5, and -6 becomes -1
// and throws. Slice(items, 1, -1) therefore returns elements 1 to 3.
int CommonExtensions::Index(int index, std::size_t count) {
    const int n = static_cast<int>(count);
    const int resolved = index < 0 ? index + n : index;
    if (resolved < 0 || resolved > n) {
        throw std::out_of_range("index " + std::to_string(index) + " outside a list of " +
                                std::to_string(n));
    }
    return resolved;
}

}  // namespace game
