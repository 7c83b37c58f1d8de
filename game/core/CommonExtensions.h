#pragma once

#include "engine/async/Async.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/rx/Rx.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

#include <concepts>
#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
class NavMeshAgent;
}

namespace game {

// Small operations on sequences, transforms, components, agents, tasks, streams and tweens.
class CommonExtensions {
public:
    // The shared generator behind RandomElement.
    static std::mt19937& Random();

    // An element at a uniformly random index; an empty sequence throws std::out_of_range.
    template <class T>
    static const T& RandomElement(const std::vector<T>& items);
    // The product of all elements; 0 for an empty sequence.
    static float Product(const std::vector<float>& values);
    template <class K, class V, class M>
    static void SetOrAdd(std::map<K, V, M>& map, const K& key, V value) {
        map.insert_or_assign(key, std::move(value));
    }
    // Moves the transform under `parent` (when given) and resets its local pose.
    static void ResetUnder(engine::Transform& transform, engine::Transform* parent);
    static glm::vec3 Forward(const engine::Transform& transform) { return transform.Forward(); }
    static glm::vec3 ForwardPoint(const engine::Transform& transform) {
        return transform.Position() + transform.Forward();
    }
    static glm::vec3 WithoutY(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }

    // Runs `action` after `seconds` of game time, on a routine owned by `component`: it ends
    // untold when the component's object is deactivated or destroyed, or when the returned
    // handle is disposed. None (and nothing runs) for a missing or inactive component.
    static std::optional<engine::Disposable> Delay(engine::Component* component, float seconds,
                                                   std::function<void()> action);
    // The same guard; runs `action` once `condition` no longer holds, tested at once (so a
    // false condition runs it within the call) and then once per frame.
    static std::optional<engine::Disposable> WaitWhileThen(engine::Component* component,
                                                           std::function<bool()> condition,
                                                           std::function<void()> action);

    // Lets a task run unawaited; a fault is logged as an exception.
    template <class T>
    static void Forget(engine::Task<T> task) {
        task.Forget();
    }

    // The stream with its errors raised again as exceptions where they pass, after `onError`.
    template <class T>
    static engine::Observable<T> HookError(engine::Observable<T> source,
                                           std::function<void(std::exception_ptr)> onError = {});

    // Watches the agent's path status for `seconds` (ending early once `condition`, when given,
    // is false at a status) and stops the agent at every complete or partial path.
    static engine::Disposable StopOnPathChange(engine::NavMeshAgent& agent,
                                               std::function<bool()> condition = {},
                                               float seconds = 2.0f);
    // The length of a path from the agent to `target` over the surface; 0 when there is none.
    static float PathLength(const engine::NavMeshAgent& agent, const glm::vec3& target);

    // Completes with true when the tween completes.
    static engine::Task<bool> GetAwaiter(const std::shared_ptr<engine::Tween>& tween);

    template <class T, class F>
    static void ForEachIndexed(const std::vector<T>& items, F action) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            action(items[i], static_cast<int>(i));
        }
    }
    // The first element with the smallest (largest) key; an empty sequence throws.
    template <class T, class F>
    static const T& MinBy(const std::vector<T>& items, F key) {
        return BestBy(
            items, key, [](const auto& a, const auto& b) { return a < b; }, "MinBy");
    }
    template <class T, class F>
    static const T& MaxBy(const std::vector<T>& items, F key) {
        return BestBy(
            items, key, [](const auto& a, const auto& b) { return b < a; }, "MaxBy");
    }
    // Elements from `start` to the end; negative counts from the end. Out of range throws.
    template <class T>
    static std::vector<T> SliceFrom(const std::vector<T>& items, int start);
    // Elements from `start` (included) to `end` (excluded); negatives count from the end.
    template <class T>
    static std::vector<T> Slice(const std::vector<T>& items, int start, int end);

    // The asset of a finished load, as T; none for another kind of load or asset.
    template <class T, class Operation>
    static std::shared_ptr<T> AsAsset(const Operation& operation) {
        if constexpr (requires {
                          { operation.Asset() } -> std::convertible_to<std::shared_ptr<T>>;
                      }) {
            return operation.Asset();
        } else if constexpr (requires {
                                 { operation.asset } -> std::convertible_to<std::shared_ptr<T>>;
                             }) {
            return operation.asset;
        } else {
            return nullptr;
        }
    }

private:
    static int Index(int index, std::size_t count);
    // The first element whose key no later element beats.
    template <class T, class F, class Better>
    static const T& BestBy(const std::vector<T>& items, F key, Better better, const char* what);
};

template <class T>
const T& CommonExtensions::RandomElement(const std::vector<T>& items) {
    if (items.empty()) {
        throw std::out_of_range("RandomElement of an empty sequence");
    }
    std::uniform_int_distribution<std::size_t> pick(0, items.size() - 1);
    return items[pick(Random())];
}

template <class T>
engine::Observable<T> CommonExtensions::HookError(engine::Observable<T> source,
                                                  std::function<void(std::exception_ptr)> onError) {
    return engine::Observable<T>([source, onError](engine::ObserverPtr<T> down) {
        return source.Subscribe(
            engine::MakeObserver<T>([down](const T& value) { down->OnNext(value); },
                                    [onError](std::exception_ptr error) {
                                        if (onError) {
                                            onError(error);
                                        }
                                        std::rethrow_exception(error);
                                    },
                                    [down] { down->OnCompleted(); }));
    });
}

template <class T, class F, class Better>
const T& CommonExtensions::BestBy(const std::vector<T>& items, F key, Better better,
                                  const char* what) {
    if (items.empty()) {
        throw std::out_of_range(std::string(what) + " of an empty sequence");
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i < items.size(); ++i) {
        if (better(key(items[i]), key(items[best]))) {
            best = i;
        }
    }
    return items[best];
}

template <class T>
std::vector<T> CommonExtensions::SliceFrom(const std::vector<T>& items, int start) {
    return Slice(items, start, static_cast<int>(items.size()));
}

template <class T>
std::vector<T> CommonExtensions::Slice(const std::vector<T>& items, int start, int end) {
    const int from = Index(start, items.size());
    const int to = Index(end, items.size());
    if (to <= from) {
        return {};
    }
    return std::vector<T>(items.begin() + from, items.begin() + to);
}

}  // namespace game
