/*
 * Pins down when component callbacks run, in what order, and what happens when objects are
 * switched off or destroyed in the middle of one. Tests build objects inactive, attach Recorders
 * that write to the shared log, then activate them and step the engine. Awake and OnEnable come
 * directly from activation, while Start and the update callbacks need a Step. A step of 0.02 s
 * yields one FixedUpdate and a step of 0 yields none, which is why many tests step by 0.
 */
#include "Recorder.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing::AddRecorder;
using testing::Recorder;
using Log = std::vector<std::string>;

class LifecycleTest : public ::testing::Test {
protected:
    Log log;  // outlives the engine, whose teardown still records
    Engine engine;

    // Component fields are set through a builder that keeps the object inactive until ready.
    GameObject* MakeInactive(const std::string& name) {
        GameObject* o = GameObject::Create(name);
        o->SetActive(false);
        return o;
    }
};

// Activation finishes one component, Awake then OnEnable, before it goes on to the next. From
// Start on, each phase covers both components before the following phase begins.
TEST_F(LifecycleTest, FirstFrameRunsStartBeforeUpdatesAndLateUpdateLast) {
    GameObject* o = MakeInactive("A");
    AddRecorder(*o, "a", log);
    AddRecorder(*o, "b", log);
    o->SetActive(true);
    engine.Step(0.02f);
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start",
                        "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate",
                        "b.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectsAwakeOnFirstActivationAndDisableWithTheirParent) {
    GameObject* parent = MakeInactive("Parent");
    GameObject* child = GameObject::Create("Child", &parent->GetTransform());
    AddRecorder(*parent, "p", log);
    AddRecorder(*child, "c", log);
    // The child was never switched off itself; its inactive parent is enough to hold back its
    // Awake.
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    EXPECT_EQ(log, (Log{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
    log.clear();
    parent->SetActive(false);
    EXPECT_EQ(log, (Log{"p.OnDisable", "c.OnDisable"}));
    log.clear();
    parent->SetActive(true);
    // Awake is missing here because it runs once in a component's life, while OnEnable follows
    // every activation.
    EXPECT_EQ(log, (Log{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButNeverEnablesOrUpdates) {
    GameObject* o = MakeInactive("A");
    Recorder* r = AddRecorder(*o, "a", log);
    r->SetEnabled(false);
    o->SetActive(true);
    // 0.1 s would be worth five fixed steps, yet a disabled component gets none. They are not
    // saved up either: after enabling, the 0.02 s step gives a single FixedUpdate.
    engine.Step(0.1f);
    EXPECT_EQ(log, (Log{"a.Awake"}));
    log.clear();
    r->SetEnabled(true);
    engine.Step(0.02f);
    EXPECT_EQ(log, (Log{"a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationDuringACallbackStopsTheRestOfThatObject) {
    GameObject* o = MakeInactive("A");
    Recorder* first = AddRecorder(*o, "a", log);
    AddRecorder(*o, "b", log);
    // The Recorder logs a callback before it calls this hook, so OnEnable stands in the log ahead
    // of the OnDisable it causes.
    first->onCallback = [](Recorder& self, const std::string& callback) {
        if (callback == "OnEnable") {
            self.GetGameObject().SetActive(false);
        }
    };
    o->SetActive(true);
    // b awakes only once its object is really active, and a's OnEnable turned it off again.
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    engine.Step(0.02f);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(LifecycleTest, DestroyDuringUpdateIsDeferredToTheEndOfTheFrame) {
    GameObject* a = MakeInactive("A");
    GameObject* b = MakeInactive("B");
    Recorder* ra = AddRecorder(*a, "a", log);
    AddRecorder(*b, "b", log);
    a->SetActive(true);
    b->SetActive(true);
    // Takes Start out of the picture, so the log compared below covers the frame of the
    // destruction alone.
    engine.Step(0.0f);
    log.clear();
    // The handle turns false once b is destroyed. That keeps the hook, which runs again in the
    // next frame's Update, from using a dead pointer.
    Ref<GameObject> handle(b);
    ra->onCallback = [handle](Recorder&, const std::string& callback) {
        if (callback == "Update" && handle) {
            handle->Destroy();
        }
    };
    engine.Step(0.0f);
    // b still updates this frame: nothing sees a half-destroyed object.
    EXPECT_EQ(log, (Log{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "b.OnDisable",
                        "b.OnDestroy"}));
    EXPECT_TRUE(handle.IsDestroyed());
    log.clear();
    engine.Step(0.0f);
    EXPECT_EQ(log, (Log{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsObjectAndItsHandleEmpties) {
    GameObject* o = MakeInactive("A");
    Recorder* r = AddRecorder(*o, "a", log);
    o->SetActive(true);
    Ref<Recorder> handle(r);
    r->Destroy();
    // Destroy only marks the component; the handle stays valid until the end of the next Step.
    EXPECT_FALSE(handle.IsDestroyed());
    engine.Step(0.0f);
    EXPECT_TRUE(handle.IsDestroyed());
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(log.back(), "a.OnDestroy");
}

TEST_F(LifecycleTest, ComponentEnabledDuringUpdateStartsNextFrame) {
    GameObject* o = MakeInactive("A");
    Recorder* a = AddRecorder(*o, "a", log);
    Recorder* b = AddRecorder(*o, "b", log);
    b->SetEnabled(false);
    o->SetActive(true);
    // Enabling b in the middle of Update logs its OnEnable at once, but its Start is still due. It
    // therefore gets neither Update nor LateUpdate this frame, and the next frame begins with
    // b.Start.
    a->onCallback = [b](Recorder&, const std::string& callback) {
        if (callback == "Update") {
            b->SetEnabled(true);
        }
    };
    engine.Step(0.0f);
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable", "b.Awake", "a.Start", "a.Update", "b.OnEnable",
                        "a.LateUpdate"}));
    // Without the hook, the second frame's log comes from the frame loop alone.
    a->onCallback = nullptr;
    log.clear();
    engine.Step(0.0f);
    EXPECT_EQ(log, (Log{"b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, SceneChangeDestroysAllButPersistentObjects) {
    GameObject* keep = MakeInactive("Keep");
    GameObject* drop = MakeInactive("Drop");
    AddRecorder(*keep, "keep", log);
    AddRecorder(*drop, "drop", log);
    keep->SetActive(true);
    drop->SetActive(true);
    GameObject::DontDestroyOnLoad(*keep);
    Ref<GameObject> keepRef(keep), dropRef(drop);
    log.clear();
    // No Step follows: the old scene's objects are torn down inside this call, unlike Destroy,
    // which waits for the end of a frame.
    engine.CreateScene("Next");
    EXPECT_EQ(log, (Log{"drop.OnDisable", "drop.OnDestroy"}));
    EXPECT_FALSE(keepRef.IsDestroyed());
    EXPECT_TRUE(dropRef.IsDestroyed());
    // The search must skip the destroyed Recorder and still reach the object that was kept.
    EXPECT_EQ(engine.FindFirstObjectOfType<Recorder>()->label, "keep");
    EXPECT_EQ(GameObject::Find("Keep"), keep);
}

TEST_F(LifecycleTest, GetComponentsInChildrenCanIncludeInactiveObjects) {
    GameObject* root = GameObject::Create("Root");
    GameObject* hidden = GameObject::Create("Hidden", &root->GetTransform());
    hidden->SetActive(false);
    AddRecorder(*root, "r", log);
    AddRecorder(*hidden, "h", log);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    // The search starts at the object itself, so hidden finds its own Recorder and not the one on
    // Root, even though it is inactive.
    EXPECT_EQ(hidden->GetComponentInParent<Recorder>()->label, "h");
    EXPECT_EQ(engine.FindFirstObjectOfType<Recorder>()->label, "r");
}

}  // namespace
}  // namespace engine
