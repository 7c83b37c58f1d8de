/*
 * Owns the scenes and drives them frame by frame. Step runs pending loads, input hooks and queued
 * main-thread work, then zero or more fixed steps, the update passes, rendering hooks and finally
 * destruction. Components enter and leave the per-frame lists through Register and Unregister,
 * which ComponentHost calls as they go live or stop. Loads, starts and destroys are queued and
 * handled at set points, so callbacks can request them at any time in a frame.
 */
#include "engine/core/Engine.h"

#include "engine/base/MainThreadQueue.h"
#include "engine/base/Time.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentHost.h"
#include "engine/core/FrameModules.h"
#include "engine/core/SceneDocument.h"
#include "engine/data/Log.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace engine {
namespace {

Engine* current = nullptr;

// A frame longer than this counts as this long, so a stall does not run a burst of fixed steps.
constexpr double kMaximumDeltaTime = 1.0 / 3.0;

// The position here is the list number used throughout: 0 fixed, 1 update, 2 late. The component's
// slots, lists_ and the switch in RunList must keep the same order.
constexpr std::uint8_t kListMask[3] = {kFixedUpdateCallback, kUpdateCallback, kLateUpdateCallback};

}  // namespace

Engine::Engine() {
    if (current) {
        throw std::logic_error("only one Engine may live at a time");
    }
    current = this;
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
    persistent_->persistent_ = true;
    // A scene exists from the start, since ActiveScene takes the first one without a check.
    scenes_.push_back(std::make_unique<Scene>("Untitled"));
    Time::Reset();
    FrameModules::Reset();
    MainThreadQueue::SetMainThread(std::this_thread::get_id());
}

Engine::~Engine() {
    UnloadAllScenes();
    for (auto& root : persistent_->roots_) {
        ComponentHost::TearDown(*root);
    }
    persistent_->roots_.clear();
    // Modules go last-made first: a later one may lean on an earlier one.
    while (!modules_.empty()) {
        modules_.pop_back();
    }
    FrameModules::Reset();
    // Cleared last, because tearing down a live component calls Engine::Current and would throw
    // without it.
    current = nullptr;
}

Engine& Engine::Current() {
    if (!current) {
        throw std::logic_error("no Engine is running");
    }
    return *current;
}

Engine* Engine::TryCurrent() { return current; }

Scene& Engine::ActiveScene() { return *scenes_.front(); }

Scene& Engine::CreateScene(const std::string& name) {
    ReplaceScenes(std::make_unique<Scene>(name));
    return ActiveScene();
}

// Nothing is read here; the load runs at the start of the next Step, and the returned operation
// reports the result.
std::shared_ptr<AsyncOperation> Engine::LoadScene(const std::string& name) {
    auto operation = std::make_shared<AsyncOperation>();
    pendingLoads_.push_back({name, operation});
    return operation;
}

bool Engine::LoadSceneNow(const std::string& name) {
    std::string error;
    // Read before anything is unloaded, so a document that fails to load leaves the current scene
    // in place.
    auto scene = ReadSceneDocument(name, error);
    if (!scene) {
        Debug::LogError("Scene '{0}' couldn't be loaded: {1}", name, error);
        return false;
    }
    auto objects = std::move(scene->roots);
    auto fresh = std::make_unique<Scene>(name);
    Scene* raw = fresh.get();
    ReplaceScenes(std::move(fresh));
    for (auto& root : objects) {
        GameObject* object = root.get();
        // The objects were read outside any scene, so each root gets its scene pointer before the
        // commit below.
        object->scene_ = raw;
        raw->roots_.push_back(std::move(root));
        (void)object;
    }
    CommitDocumentObjects(*raw);
    return true;
}

void Engine::ReplaceScenes(std::unique_ptr<Scene> scene) {
    // The old scenes stay in the list during teardown, so callbacks can still ask for the active
    // scene.
    UnloadAllScenes();
    scenes_.clear();
    scenes_.push_back(std::move(scene));
}

void Engine::UnloadAllScenes() {
    for (auto& scene : scenes_) {
        // Roots are torn down before any is freed; objects that callbacks move to the
        // persistent scene meanwhile survive.
        for (std::size_t i = 0; i < scene->roots_.size(); ++i) {
            ComponentHost::TearDown(*scene->roots_[i]);
        }
        scene->roots_.clear();
    }
}

void Engine::RunPendingLoads() {
    // The queue is taken out first, so a completion callback may call LoadScene; that request
    // waits for the next frame.
    auto loads = std::move(pendingLoads_);
    pendingLoads_.clear();
    for (auto& load : loads) {
        if (LoadSceneNow(load.name)) {
            load.operation->Complete();
        } else {
            load.operation->Fail("Scene '" + load.name + "' couldn't be loaded");
        }
    }
}

// Searches depth first, a parent before its children, and the loaded scenes before the persistent
// one. An inactive object ends its whole branch, so nothing below it is found. Returns null when
// no name matches.
GameObject* Engine::FindObject(std::string_view name) const {
    struct Search {
        static GameObject* In(GameObject& o, std::string_view name) {
            if (!o.ActiveInHierarchy()) {
                return nullptr;
            }
            if (o.Name() == name) {
                return &o;
            }
            for (const auto& child : o.Children()) {
                if (GameObject* found = In(*child, name)) {
                    return found;
                }
            }
            return nullptr;
        }
    };
    for (const auto& scene : scenes_) {
        for (const auto& root : scene->Roots()) {
            if (GameObject* found = Search::In(*root, name)) {
                return found;
            }
        }
    }
    for (const auto& root : persistent_->Roots()) {
        if (GameObject* found = Search::In(*root, name)) {
            return found;
        }
    }
    return nullptr;
}

int Engine::AddHook(FramePhase phase, std::function<void()> hook) {
    const int id = nextHookId_++;
    hooks_[static_cast<std::size_t>(phase)].push_back({id, std::move(hook)});
    return id;
}

// Ids come from one counter for all phases, so the phase need not be given.
void Engine::RemoveHook(int id) {
    for (auto& list : hooks_) {
        list.erase(std::remove_if(list.begin(), list.end(), [id](const Hook& h) { return h.id == id; }),
                   list.end());
    }
}

void Engine::RunHooks(FramePhase phase) {
    auto& list = hooks_[static_cast<std::size_t>(phase)];
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The function is copied and the list indexed, because a hook may add or remove hooks
        // while it runs, which can move or destroy the stored one. A hook added to the same phase
        // still runs in this pass.
        auto fn = list[i].fn;
        fn();
    }
}

void Engine::Register(Component& c) {
    const auto mask = ComponentHost::Callbacks(c);
    for (int which = 0; which < 3; ++which) {
        // Only lists whose callback the type overrides are joined, so a component with just Update
        // gets slot 1 alone. A slot of zero or more means it is already listed.
        if ((mask & kListMask[which]) && ComponentHost::Slot(c, which) < 0) {
            ComponentHost::Slot(c, which) = static_cast<int>(lists_[which].size());
            lists_[which].push_back(&c);
        }
    }
    QueueStart(c);
}

void Engine::Unregister(Component& c) {
    for (int which = 0; which < 3; ++which) {
        int& slot = ComponentHost::Slot(c, which);
        if (slot >= 0) {
            // Leaves a hole instead of erasing, because this may happen during a pass over the
            // list and erasing would shift the slots of others. RunList closes the holes
            // afterwards.
            lists_[which][static_cast<std::size_t>(slot)] = nullptr;
            listDirty_[which] = true;
            slot = -1;
        }
    }
}

void Engine::QueueStart(Component& c) {
    // The flag keeps a component that is disabled and enabled again before its Start from being
    // queued twice.
    if (ComponentHost::WantsStart(c) && !ComponentHost::StartQueued(c)) {
        ComponentHost::StartQueued(c) = true;
        pendingStarts_.emplace_back(&c);
    }
}

void Engine::RunStarts() {
    // Repeats until the queue is empty, so components enabled by a Start get their own Start in
    // the same call.
    while (!pendingStarts_.empty()) {
        auto starts = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (auto& ref : starts) {
            Component* c = ref.Get();
            if (!c) {
                continue;
            }
            // Cleared before the check, so a component that is off by now loses its place but can
            // be queued again when next enabled.
            ComponentHost::StartQueued(*c) = false;
            if (ComponentHost::WantsStart(*c)) {
                ComponentHost::RunStart(*c);
            }
        }
    }
}

void Engine::RunList(UpdateList& list, int which) {
    // Components enabled during this pass wait for the next one; disabled ones leave a hole.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c || !ComponentHost::CanUpdate(*c)) {
            continue;
        }
        switch (which) {
            case 0:
                ComponentHost::RunFixedUpdate(*c);
                break;
            case 1:
                ComponentHost::RunUpdate(*c);
                break;
            default:
                ComponentHost::RunLateUpdate(*c);
                break;
        }
    }
    // Closes the holes in order and renumbers the slots: A, hole, B becomes A, B, with B's slot
    // going from 2 to 1. Entries added during the pass are kept.
    if (listDirty_[which]) {
        listDirty_[which] = false;
        std::size_t out = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (Component* c = list[i]) {
                ComponentHost::Slot(*c, which) = static_cast<int>(out);
                list[out++] = c;
            }
        }
        list.resize(out);
    }
}

void Engine::QueueDestroy(GameObject& object) {
    object.destroyQueued_ = true;
    // The queue holds a Ref, which reads as empty if the object is freed before RunDestroys
    // reaches it.
    destroyObjects_.emplace_back(&object);
}

void Engine::QueueDestroy(Component& component) {
    ComponentHost::DestroyQueued(component) = true;
    destroyComponents_.emplace_back(&component);
}

void Engine::DestroyImmediate(GameObject& object) {
    // Callbacks run while the object is still attached to its owner; only then is it detached and
    // freed.
    ComponentHost::TearDown(object);
    auto self = object.DetachFromOwner();
    self.reset();
}

void Engine::DestroyImmediate(Component& component) {
    ComponentHost::TearDown(component);
    GameObject& owner = component.GetGameObject();
    auto& list = const_cast<std::vector<std::unique_ptr<Component>>&>(owner.Components());
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const auto& p) { return p.get() == &component; });
    if (it != list.end()) {
        // This frees the component, so the reference passed in must not be used afterwards.
        list.erase(it);
    }
}

void Engine::RunDestroys() {
    // Teardown callbacks may queue more destruction, so this repeats until both queues are empty.
    // Each round handles components before objects.
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& ref : components) {
            if (Component* c = ref.Get()) {
                DestroyImmediate(*c);
            }
        }
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& ref : objects) {
            if (GameObject* o = ref.Get()) {
                DestroyImmediate(*o);
            }
        }
    }
}

void Engine::Step(float unscaledDelta) {
    // Frames do not nest: a callback or hook that calls Step gets an exception.
    if (inFrame_) {
        throw std::logic_error("Engine::Step called from inside a frame");
    }
    inFrame_ = true;
    Time::AdvanceFrame(unscaledDelta);
    RunPendingLoads();
    RunHooks(FramePhase::Input);
    MainThreadQueue::Drain();

    // With an empty accumulator, time scale 1 and a fixed step of 0.02, a one-second stall counts
    // as 0.333 seconds: 16 steps run and about 0.013 stays for the next frame.
    fixedAccumulator_ += std::min<double>(unscaledDelta, kMaximumDeltaTime) * Time::TimeScale();
    const double fixed = Time::FixedDeltaTime();
    // The check for a positive step prevents an endless loop, since subtracting zero would never
    // drain the accumulator.
    while (fixed > 0 && fixedAccumulator_ >= fixed) {
        fixedAccumulator_ -= fixed;
        RunStarts();
        RunList(lists_[0], 0);
        FrameModules::FixedUpdate();
        RunHooks(FramePhase::FixedStep);
    }

    // Needed even after fixed steps, as a frame may have had none, or its last one may have
    // enabled components.
    RunStarts();
    RunList(lists_[1], 1);
    FrameModules::Update();
    FrameModules::Routines();
    FrameModules::Tweens();
    RunHooks(FramePhase::AfterUpdate);
    // No starts run between Update and here, so a component first enabled during Update is skipped
    // until it has started in the next frame.
    RunList(lists_[2], 2);
    FrameModules::LateUpdate();
    RunHooks(FramePhase::AfterLateUpdate);
    RunHooks(FramePhase::Render);
    FrameModules::EndOfFrame();
    RunDestroys();
    inFrame_ = false;
}

// Runs frames until the time is up or a quit is requested, and returns how many ran. Negative
// seconds mean no time limit, and zero runs none. Quit is checked between frames, so the current
// one always finishes.
int Engine::RunFor(double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto last = start;
    int frames = 0;
    while (!Application::IsQuitRequested()) {
        const auto now = Clock::now();
        if (seconds >= 0 && std::chrono::duration<double>(now - start).count() >= seconds) {
            break;
        }
        // The first frame has no predecessor to measure from, so it gets the target length, 1/30
        // second at a rate of 30.
        const float delta = frames == 0 ? 1.0f / static_cast<float>(Application::TargetFrameRate())
                                        : std::chrono::duration<float>(now - last).count();
        last = now;
        Step(delta);
        ++frames;
        const auto frameEnd = now + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(
                                            1.0 / std::max(1, Application::TargetFrameRate())));
        // The deadline counts from the frame's start, so at 60 frames per second a 10 ms frame
        // sleeps about 6.7 ms. One that overran does not sleep, and the next delta reflects the
        // longer time.
        std::this_thread::sleep_until(frameEnd);
    }
    return frames;
}

int Engine::RunUntilQuit() { return RunFor(-1.0); }

}  // namespace engine
