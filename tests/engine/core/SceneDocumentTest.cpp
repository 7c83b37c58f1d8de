/*
 * Writes scene and prefab documents to a temporary resource root, loads them through the engine,
 * and checks the objects that come out. Spawner has registered fields of several kinds, so one
 * component exercises numbers, lists, references and templates. The fixture registers the type and
 * sets the root before any test loads. A faulty document fails the load and keeps the current
 * scene, whereas a faulty field is merely logged and keeps its default. Deferred loads complete
 * during the next Step.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/data/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace engine {
namespace {

// Describe ties document keys to members, which lets a list of Wave be read. The initialisers
// serve as defaults for keys a document leaves out.
struct Wave {
    int count = 1;
    float delay = 0.5f;
    static void Describe(FieldList<Wave>& f) { f.Field("count", &Wave::count).Field("delay", &Wave::delay); }
};

class Spawner : public Component {
public:
    float speed = 1.0f;
    std::string label = "none";
    glm::vec3 offset{0.0f};
    std::vector<Wave> waves;
    Ref<GameObject> target;
    Ref<Spawner> partner;
    std::shared_ptr<Prefab> spawn;
    // Not registered as a field, so it holds what Awake saw and nothing read from a document.
    std::string seenInAwake;

    void Awake() override {
        // Every field, references included, is set before Awake.
        seenInAwake = target ? target->Name() : "-";
    }
};

class SceneDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name given here is what documents write under "type", so it must be registered
        // before a load that uses it.
        ComponentRegistry::Register<Spawner>("Spawner")
            .Field("speed", &Spawner::speed)
            .Field("label", &Spawner::label)
            .Field("offset", &Spawner::offset)
            .Field("waves", &Spawner::waves)
            .Field("target", &Spawner::target)
            .Field("partner", &Spawner::partner)
            .Field("spawn", &Spawner::spawn);
        // The process id and test name keep tests that run at the same time out of each other's
        // files.
        root_ = std::filesystem::temp_directory_path() /
                ("ringout-doc-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A parameterised test name contains a slash, as in
        // IsRefusedAndTheLoadedSceneStays/missing, so the root can itself be nested;
        // create_directories makes the parents as well.
        std::filesystem::create_directories(root_ / "Scenes");
        std::filesystem::create_directories(root_ / "Prefabs");
        Resources::SetRoot(root_);
        Debug::SetConsoleEnabled(false);
    }
    void TearDown() override {
        // The console switch is static and would otherwise stay off for tests that run later.
        Debug::SetConsoleEnabled(true);
        std::filesystem::remove_all(root_);
    }
    void Write(const std::string& path, const Json& document) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a load reads it. The path is given without extension, in the form resource names take.
        std::ofstream(root_ / (path + ".json")) << document.dump(2);
    }

    std::filesystem::path root_;
    // As a fixture member it exists before SetUp and is destroyed after TearDown, so the files are
    // removed while the engine is still alive.
    Engine engine;
};

// The target path is looked up from the template's own root, so "Shadow" means the child of this
// ball. In the nested braces, a list of pairs that start with a string becomes an object, and one
// more pair of braces around it makes an array with one entry.
const Json kBall = {{"kind", "prefab"},
                    {"root",
                     {{"name", "Ball"},
                      {"components",
                       {{{"type", "Spawner"}, {"label", "ball"}, {"target", "Shadow"}}}},
                      {"children", {{{"name", "Shadow"}, {"position", {0, -1, 0}}}}}}}};

TEST_F(SceneDocumentTest, SceneLoadsNextFrameWithFieldsReferencesAndTemplates) {
    Write("Prefabs/Ball", kBall);
    Write("Scenes/Arena",
          {{"kind", "scene"},
           {"objects",
            {{{"name", "Stage"},
              {"position", {1, 2, 3}},
              {"children", {{{"name", "Spot"}, {"active", false}}}}},
             {{"name", "Director"},
              {"components",
               {{{"type", "Spawner"},
                 {"speed", 2.5},
                 {"label", "main"},
                 {"offset", {1, 0, -1}},
                 {"waves", {{{"count", 3}}, {{"delay", 2.0}, {"ignored", true}}}},
                 {"target", "Stage/Spot"},
                 {"partner", "Helper"},
                 {"spawn", "Prefabs/Ball"}}}}},
             {{"name", "Helper"}, {"components", {{{"type", "Spawner"}, {"label", "helper"}}}}},
             {{"prefab", "Prefabs/Ball"}, {"name", "PlacedBall"}, {"position", {0, 5, 0}}}}}});
    auto op = engine.LoadScene("Arena");
    // LoadScene only queues the work; the scene is swapped in during the next Step.
    EXPECT_FALSE(op->IsDone());
    engine.Step(0.0f);
    ASSERT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed());
    EXPECT_EQ(engine.ActiveScene().Name(), "Arena");

    auto* director = GameObject::Find("Director")->GetComponent<Spawner>();
    EXPECT_FLOAT_EQ(director->speed, 2.5f);
    EXPECT_EQ(director->offset, glm::vec3(1, 0, -1));
    // The second wave also carries an unknown key, "ignored", which must not spoil the rest of the
    // entry.
    ASSERT_EQ(director->waves.size(), 2u);
    EXPECT_EQ(director->waves[0].count, 3);
    EXPECT_FLOAT_EQ(director->waves[0].delay, 0.5f);  // missing member keeps its default
    EXPECT_FLOAT_EQ(director->waves[1].delay, 2.0f);
    // References resolve whatever the state or position of their target: Spot is inactive, and
    // Helper comes after Director in the document.
    EXPECT_EQ(director->seenInAwake, "Spot");
    EXPECT_EQ(director->partner->label, "helper");
    ASSERT_TRUE(director->spawn);
    EXPECT_EQ(director->spawn->Name(), "Ball");

    GameObject* placed = GameObject::Find("PlacedBall");
    ASSERT_NE(placed, nullptr);
    // The scene entry's own name and position take the place of those in the template.
    EXPECT_EQ(placed->GetTransform().Position(), glm::vec3(0, 5, 0));
    EXPECT_EQ(placed->GetComponent<Spawner>()->target->Name(), "Shadow");

    // glm::quat takes w first, so this is the identity rotation.
    GameObject* made = Instantiate(*director->spawn, {0, 0, 7}, glm::quat(1, 0, 0, 0));
    // The reference has to lead to this copy's Shadow, not to that of the template or of
    // PlacedBall.
    EXPECT_EQ(made->GetComponent<Spawner>()->target.Get(),
              &made->GetTransform().Find("Shadow")->GetGameObject());
    EXPECT_EQ(made->GetComponent<Spawner>()->seenInAwake, "Shadow");
    // The child keeps its local offset below the new root: (0, 0, 7) plus (0, -1, 0).
    EXPECT_EQ(made->GetTransform().Find("Shadow")->Position(), glm::vec3(0, -1, 7));
}

TEST_F(SceneDocumentTest, CopyOfALiveObjectRemapsInnerReferencesAndKeepsOuterOnes) {
    engine.CreateScene("Copy");
    GameObject* outside = GameObject::Create("Outside");
    GameObject* source = GameObject::Create("Source");
    GameObject* inner = GameObject::Create("Inner", &source->GetTransform());
    auto* s = source->AddComponent<Spawner>();
    // This target lies inside the copied subtree and must be remapped to the copy's own Inner. The
    // partner set next lies outside it, so original and copy share it.
    s->target = Ref<GameObject>(inner);
    s->partner = Ref<Spawner>(outside->AddComponent<Spawner>());
    s->speed = 9.0f;
    GameObject* copy = GameObject::Instantiate(*source);
    auto* c = copy->GetComponent<Spawner>();
    EXPECT_EQ(copy->Name(), "Source(Clone)");
    EXPECT_FLOAT_EQ(c->speed, 9.0f);
    EXPECT_EQ(c->target.Get(), &copy->GetTransform().Find("Inner")->GetGameObject());
    EXPECT_EQ(c->partner.Get(), outside->GetComponent<Spawner>());
}

// A null document means that no file is written, which gives the case of a missing scene.
struct BadDocumentCase {
    const char* name;
    Json document;
    const char* expected;
};

class BadSceneTest : public SceneDocumentTest,
                     public ::testing::WithParamInterface<BadDocumentCase> {};

// A refused load does not throw. It shows as a failed operation and a log message, and the scene
// loaded before stays active with its objects.
TEST_P(BadSceneTest, IsRefusedAndTheLoadedSceneStays) {
    const auto& c = GetParam();
    engine.CreateScene("Before");
    GameObject::Create("Survivor");
    if (!c.document.is_null()) {
        Write("Scenes/Bad", c.document);
    }
    // Has to exist before the load, since the message is logged while the load runs.
    LogCapture capture;
    auto op = engine.LoadScene("Bad");
    engine.Step(0.0f);
    EXPECT_TRUE(op->Failed());
    EXPECT_EQ(engine.ActiveScene().Name(), "Before");
    EXPECT_NE(GameObject::Find("Survivor"), nullptr);
    EXPECT_TRUE(capture.Contains(c.expected)) << c.name;
}

// The cases are a missing file, a document of another kind, an unknown component type, an entry
// that is no object, and a missing template. The expected text is a fragment, so the rest of a
// message may change.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneTest,
    ::testing::Values(
        BadDocumentCase{"missing", Json(), "no scene document"},
        BadDocumentCase{"notScene", Json{{"kind", "prefab"}, {"root", Json::object()}}, "not a scene"},
        BadDocumentCase{"unknownType",
                        Json{{"kind", "scene"},
                             {"objects", {{{"name", "A"}, {"components", {{{"type", "Nope"}}}}}}}},
                        "unknown component type 'Nope'"},
        BadDocumentCase{"objectNotObject", Json{{"kind", "scene"}, {"objects", {42}}},
                        "must be a JSON object"},
        BadDocumentCase{"missingTemplate",
                        Json{{"kind", "scene"}, {"objects", {{{"prefab", "Prefabs/Nothing"}}}}},
                        "no template 'Prefabs/Nothing'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneDocumentTest, FieldOfTheWrongTypeKeepsItsDefaultAndIsReported) {
    Write("Scenes/Typed", {{"kind", "scene"},
                           {"objects",
                            {{{"name", "A"},
                              {"components",
                               {{{"type", "Spawner"}, {"speed", "fast"}, {"target", "Nowhere"}}}}}}}});
    LogCapture capture;
    // Loads within the call, so the object can be looked up without a Step.
    ASSERT_TRUE(engine.LoadSceneNow("Typed"));
    auto* s = GameObject::Find("A")->GetComponent<Spawner>();
    // The text "fast" cannot be read as a number, so speed keeps the initialiser from Spawner.
    EXPECT_FLOAT_EQ(s->speed, 1.0f);
    EXPECT_FALSE(s->target);
    EXPECT_TRUE(capture.Contains("field 'speed' wants a number"));
    EXPECT_TRUE(capture.Contains("names no object at 'Nowhere'"));
}

TEST_F(SceneDocumentTest, TypedLoadGivesNoneForMissingOrOtherKinds) {
    Write("Prefabs/Ball", kBall);
    Write("Scenes/Only", {{"kind", "scene"}, {"objects", Json::array()}});
    EXPECT_NE(Resources::Load<Prefab>("Prefabs/Ball"), nullptr);
    EXPECT_EQ(Resources::Load<Prefab>("Prefabs/Missing"), nullptr);
    // The file exists, but its kind is scene, and asking for a Prefab gives null rather than a
    // wrong object.
    EXPECT_EQ(Resources::Load<Prefab>("Scenes/Only"), nullptr);
    EXPECT_EQ(Resources::Load<Prefab>("../Prefabs/Ball"), nullptr);
    auto request = Resources::LoadAsync<Prefab>("Prefabs/Ball");
    // Like a scene load, the request completes during a Step, even though the same prefab was
    // loaded directly above.
    EXPECT_FALSE(request->IsDone());
    engine.Step(0.0f);
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Asset()->Name(), "Ball");
}

}  // namespace
}  // namespace engine
