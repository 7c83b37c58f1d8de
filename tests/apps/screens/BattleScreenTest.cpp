// The battle scene as the client draws it offline: sixteen CPU characters and the own one on
// the ring, seen by the scene's own battle camera.
#include "ScreenChecks.h"

#include "engine/nav/NavMeshAgent.h"
#include "game/battle/character/CharaBehaviourTree.h"
#include "game/battle/character/Character2.h"
#include "game/battle/character/CharacterMaterials.h"
#include "game/battle/match/LocalUnitRegistry.h"
#include "game/battle/presentation/CameraController.h"
#include "game/battle/presentation/CharaPresentation.h"
#include "game/battle/presentation/NicknameManager.h"
#include "game/battle/presenter/Battle2View.h"
#include "game/core/Game.h"
#include "game/core/LocalizationManager.h"
#include "game/core/ObjectReferences.h"
#include "game/title/TitleComponents.h"
#include "tests/engine/window/WindowFixture.h"

#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/data/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"

#include <map>
#include <vector>

namespace game::testing {
namespace {

using engine::Camera;
using engine::GameObject;

class BattleScreenTest : public engine::WindowFixture {
protected:
    void SetUp() override { savedOnline_ = Game::isOnline; }
    void TearDown() override {
        engine::WindowFixture::TearDown();
        Game::isOnline = savedOnline_;
    }

    bool OpenBattle(int width, int height) {
        if (!Open(width, height)) {
            return false;
        }
        RegisterTitleComponents();
        Game::isOnline = false;
        EXPECT_TRUE(engine->LoadSceneNow("Battle2"));
        registry = engine->FindFirstObjectOfType<LocalUnitRegistry>();
        EXPECT_NE(registry, nullptr);
        // The screen's fading cover, banners and nameplates lie over the stage; the checks
        // here are about the stage and the characters themselves.
        if (GameObject* screen = GameObject::Find("Battle2Canvas")) {
            screen->SetActive(false);
        }
        camera = Camera::Main();
        EXPECT_NE(camera, nullptr) << "the battle scene has a main camera";
        return registry && camera;
    }

    // Where things stand that could hide a point of the ground: the characters and whatever
    // the match put on the stage.
    std::vector<glm::vec3> Standing() const {
        std::vector<glm::vec3> out;
        for (Character2* c : registry->Units()) {
            if (!c->GetGameObject().ActiveInHierarchy()) {
                continue;
            }
            const glm::vec3 p = c->GetTransform().Position();
            out.push_back(p);
            if (p.y > 0.2f) {
                // One in the air hides the ground further back, as the camera looks down.
                out.push_back({p.x, 0.0f, p.z + p.y * 0.84f});
            }
        }
        if (GameObject* match = GameObject::Find("Match")) {
            for (const auto& child : match->Children()) {
                out.push_back(child->GetTransform().Position());
            }
        }
        return out;
    }
    // No one stands on the ground point, beside it or in front of it as the camera sees it.
    static bool Clear(const glm::vec3& point, const std::vector<glm::vec3>& standing,
                      const glm::vec3* self = nullptr) {
        for (const glm::vec3& p : standing) {
            if (self && glm::length(p - *self) < 1e-4f) {
                continue;
            }
            const float dx = std::abs(p.x - point.x);
            const float dz = point.z - p.z;
            if (glm::length(glm::vec2(dx, dz)) < 2.0f || (dx < 1.2f && dz > 0.0f && dz < 3.0f)) {
                return false;
            }
        }
        return true;
    }

    static GameObject* Object(const char* root, const char* child) {
        GameObject* top = GameObject::Find(root);
        engine::Transform* t = top ? top->GetTransform().Find(child) : nullptr;
        return t ? &t->GetGameObject() : nullptr;
    }

    engine::Color32 At(const engine::Texture2D& shot, const glm::vec3& world) const {
        const glm::vec3 p = camera->WorldToScreenPoint(world);
        return shot.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    LocalUnitRegistry* registry = nullptr;
    Camera* camera = nullptr;

private:
    bool savedOnline_ = true;
};

TEST_F(BattleScreenTest, TheCameraShowsTheRingAndEveryModelInTheBodyColourItWasGiven) {
    if (!OpenBattle(720, 1280)) {
        return;
    }
    EXPECT_TRUE(camera->orthographic);
    Frame(1);
    ASSERT_EQ(registry->Units().size(), 17u);
    // Seventeen characters wandering leave little bare ring to look at: as soon as they have
    // started, four take places in a row across the ring and stand still, the own one behind
    // them, and the rest step out.
    auto place = [](Character2& c, glm::vec3 at) {
        c.navMeshAgent->Warp(at);
        c.navMeshAgent->SetDestination(at);
    };
    int kept = 0;
    for (Character2* c : registry->Units()) {
        if (c == registry->OwnChara()) {
            place(*c, {0.0f, 0.0f, 3.5f});
        } else if (kept < 4) {
            c->behaviourTree->SetEnabled(false);
            place(*c, {-4.5f + 3.0f * static_cast<float>(kept++), 0.0f, 0.0f});
        } else {
            c->GetGameObject().SetActive(false);
        }
    }
    Frame(3);
    const std::vector<glm::vec3> standing = Standing();

    // Characters with room around them take the body colours in turn, as a spawn online does.
    std::map<std::string, int> given;
    std::vector<Character2*> shown;
    for (Character2* c : registry->Units()) {
        const glm::vec3 p = c->GetTransform().Position();
        if (!c->GetGameObject().ActiveInHierarchy() || c->IsLose() || c->IsScrumming() ||
            p.y > 0.2f || !Clear(p, standing, &p)) {
            continue;
        }
        const std::string model =
            c->GetGameObject().Name().find("Usagi") != std::string::npos ? "Usagi" : "Kaeru";
        ASSERT_TRUE(CharaPresentation::ChangeBodyRendererMat(*c, given[model]++ % 4)) << model;
        shown.push_back(c);
    }
    ASSERT_GE(shown.size(), 2u) << "the seed leaves some characters standing apart";
    Frame(1);
    auto shot = Shot("battle-720x1280.png");
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->Width(), 720);

    for (Character2* c : shown) {
        GameObject& body = *c->bodyRenderer;
        const glm::vec3 p = camera->WorldToScreenPoint(body.GetTransform().Position());
        EXPECT_TRUE(p.x > 0 && p.x < 720 && p.y > 0 && p.y < 1280)
            << c->GetGameObject().Name() << " is in view";
        // The body's centre, or below it toward the camera where eyes or an emote bubble on
        // top may hide the centre.
        const glm::vec3 centre = body.GetTransform().Position();
        const glm::vec3 front = centre + glm::vec3(0.0f, -0.2f, -0.3f);
        EXPECT_TRUE(Shaded(At(*shot, centre), MaterialColour(body)) ||
                    Shaded(At(*shot, front), MaterialColour(body)))
            << c->GetGameObject().Name();
    }

    // The ring's own colour at its centre, or where the centre is taken, a point near it.
    GameObject* ring = Object("Stage", "Ring");
    ASSERT_NE(ring, nullptr);
    const glm::vec3 centre = ring->GetTransform().Position();
    const glm::vec3 projected = camera->WorldToScreenPoint(centre);
    // In the middle of the view, give or take how far the camera follows the own character.
    EXPECT_TRUE(projected.x > 720 * 0.2f && projected.x < 720 * 0.8f) << projected.x;
    EXPECT_TRUE(projected.y > 1280 * 0.2f && projected.y < 1280 * 0.7f) << projected.y;
    int checked = 0;
    for (float r : {0.0f, 1.5f, 3.0f, 4.5f}) {
        for (int a = 0; a < 8 && checked < 3; ++a) {
            const float angle = static_cast<float>(a) * 0.785398f;
            const glm::vec3 point = centre + r * glm::vec3(std::cos(angle), 0, std::sin(angle));
            if (Clear(point, standing)) {
                EXPECT_TRUE(Near(At(*shot, point), MaterialColour(*ring))) << r << " " << a;
                ++checked;
            }
            if (r == 0.0f) {
                break;
            }
        }
    }
    EXPECT_GT(checked, 0);
    // Past the ring's edge the ground goes on: another colour, where the walk ends.
    GameObject* ground = Object("Stage", "Ground");
    ASSERT_NE(ground, nullptr);
    const glm::vec3 beyond{0.0f, 0.0f, -8.5f};
    if (Clear(beyond, standing)) {
        EXPECT_TRUE(Near(At(*shot, beyond), MaterialColour(*ground)));
    }
}

TEST_F(BattleScreenTest, TheOwnCharacterStaysInViewWhileTheCameraFollowsIt) {
    if (!OpenBattle(450, 800)) {
        return;
    }
    Frame(2);
    CameraController* controller = CameraController::I();
    ASSERT_NE(controller, nullptr);
    Character2* own = registry->OwnChara();
    ASSERT_NE(own, nullptr);
    // The others would only get in its way.
    for (Character2* c : registry->Units()) {
        if (c != own) {
            c->GetGameObject().SetActive(false);
        }
    }
    controller->tracingChara.SetValue(engine::Ref<Character2>(own));
    // To the ring's edge at the side, far back and front: the follow catches up.
    for (glm::vec3 at :
         {glm::vec3(5.3f, 0, 0), glm::vec3(-3.7f, 0, 3.7f), glm::vec3(0, 0, -5.3f)}) {
        own->GetTransform().SetPosition(at);
        Frame(45);
        const glm::vec3 p = camera->WorldToScreenPoint(own->GetTransform().Position());
        EXPECT_TRUE(p.x > 40 && p.x < 410 && p.y > 60 && p.y < 740)
            << at.x << " " << at.z << " -> " << p.x << " " << p.y;
    }
}

// The battle camera frames the whole ring, its edge included, in the default portrait window
// and in landscape, with the own character at the centre (the camera follows it from there).
TEST_F(BattleScreenTest, TheWholeRingIsInTheShotInPortraitAndLandscape) {
    for (const glm::ivec2 size : {glm::ivec2(450, 800), glm::ivec2(800, 450)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        if (!OpenBattle(size.x, size.y)) {
            return;
        }
        Frame(1);
        Character2* own = registry->OwnChara();
        ASSERT_NE(own, nullptr);
        for (Character2* c : registry->Units()) {
            if (c != own) {
                c->GetGameObject().SetActive(false);
            }
        }
        own->behaviourTree->SetEnabled(false);
        own->navMeshAgent->Warp({0.0f, 0.0f, 0.0f});
        own->navMeshAgent->SetDestination({0.0f, 0.0f, 0.0f});
        Frame(60);
        auto shot =
            Shot("battle-ring-" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png");
        ASSERT_TRUE(shot);
        GameObject* edge = Object("Stage", "RingBorder");
        ASSERT_NE(edge, nullptr);
        const float radius = edge->GetTransform().LossyScale().x * 0.5f;
        const std::vector<glm::vec3> standing = Standing();
        // Just inside the edge's outer rim, all the way round.
        const float margin = 4.0f;
        int drawn = 0;
        for (int a = 0; a < 24; ++a) {
            const float angle = static_cast<float>(a) * 6.2831853f / 24.0f;
            const glm::vec3 point =
                (radius - 0.12f) * glm::vec3(std::cos(angle), 0.0f, std::sin(angle));
            const glm::vec3 p = camera->WorldToScreenPoint(point);
            EXPECT_TRUE(p.x > margin && p.x < static_cast<float>(size.x) - margin && p.y > margin &&
                        p.y < static_cast<float>(size.y) - margin)
                << "edge at " << a * 15 << " degrees drawn at " << p.x << " " << p.y;
            if (Clear(point, standing)) {
                EXPECT_TRUE(Shaded(At(*shot, point), MaterialColour(*edge))) << a * 15;
                ++drawn;
            }
        }
        EXPECT_GT(drawn, 12);
        host->Detach();
        host.reset();
        engine.reset();
    }
}

// The battle screen's words in each language, as drawn: the banners, the cushion button, the
// waiting line, the exit dialog and the result panel; with English chosen none holds Japanese.
// The players' nicknames are names, not words of the game, and stay as they are.
TEST_F(BattleScreenTest, TheScreenReadsInTheLanguageChosen) {
    if (!OpenBattle(720, 1280)) {
        return;
    }
    GameObject* screen = nullptr;
    for (const auto& root : engine->ActiveScene().Roots()) {
        screen = root->Name() == "Battle2Canvas" ? root.get() : screen;
    }
    ASSERT_NE(screen, nullptr);
    auto* view = screen->GetComponent<Battle2View>();
    ASSERT_NE(view, nullptr);
    screen->SetActive(true);
    Frame(60);  // the screen's cover has faded
    auto shownTexts = [&] {
        std::vector<std::string> texts;
        for (auto* text : screen->GetComponentsInChildren<engine::Text>(false)) {
            if (!text->GetGameObject().GetComponentInParent<NicknameManager>()) {
                texts.push_back(text->PlainText());
            }
        }
        return texts;
    };
    auto japanese = [](const std::vector<std::string>& texts) {
        std::vector<std::string> found;
        for (const std::string& t : texts) {
            if (std::any_of(t.begin(), t.end(),
                            [](char c) { return static_cast<unsigned char>(c) >= 0xE3; })) {
                found.push_back(t);
            }
        }
        return found;
    };
    std::map<LangType, std::vector<std::string>> seen;
    for (const auto& [language, name] :
         {std::pair{LangType::Japanese, "ja"}, std::pair{LangType::English, "en"}}) {
        SCOPED_TRACE(name);
        LocalizationManager::I().Language.SetValue(language);
        for (GameObject* shown : {view->battleStart.Get(), view->waitingOthers.Get(),
                                  &view->confirmExitRefs->GetGameObject()}) {
            shown->SetActive(true);
        }
        Frame(2);
        auto shot = Shot(std::string("battle-words-") + name + ".png");
        ASSERT_TRUE(shot);
        std::vector<std::string> texts = shownTexts();
        view->confirmExitRefs->GetGameObject().SetActive(false);
        view->battleStart->SetActive(false);
        view->ShowLose();
        Frame(90);
        Shot(std::string("battle-result-") + name + ".png");
        for (const std::string& t : shownTexts()) {
            texts.push_back(t);
        }
        EXPECT_GE(texts.size(), 10u);
        if (language == LangType::English) {
            EXPECT_EQ(japanese(texts), std::vector<std::string>{});
        } else {
            EXPECT_FALSE(japanese(texts).empty());
        }
        seen[language] = texts;
        view->lose->SetActive(false);
        view->resultKind = ResultKind::None;
    }
    EXPECT_NE(seen[LangType::Japanese], seen[LangType::English]);
    LocalizationManager::I().Language.SetValue(LangType::Japanese);
}

// Every shape of the battle's templates names a mesh and a material that exist: a wrong path
// would only leave a hole in the picture.
TEST(TemplateLookTest, EveryShapeOfTheBattleTemplatesHasItsMeshAndMaterial) {
    RegisterTitleComponents();
    engine::Engine engine;
    engine.CreateScene("Looks");
    for (const char* path :
         {"Prefabs/Chara/Kaeru", "Prefabs/Chara/Usagi", "Prefabs/Obstacles/Tawara",
          "Prefabs/Obstacles/Hako", "Prefabs/Items/Kibidango", "Prefabs/Items/Dokudango"}) {
        engine::LogCapture log;
        auto prefab = engine::Resources::Load<engine::Prefab>(path);
        ASSERT_TRUE(prefab) << path;
        GameObject* made = engine::Instantiate(*prefab, glm::vec3(0), glm::quat(1, 0, 0, 0));
        ASSERT_NE(made, nullptr) << path;
        const auto renderers = made->GetComponentsInChildren<engine::MeshRenderer>(true);
        EXPECT_FALSE(renderers.empty()) << path;
        for (engine::MeshRenderer* r : renderers) {
            EXPECT_TRUE(r->GetMesh()) << path << " " << r->GetGameObject().Name();
            EXPECT_TRUE(r->SharedMaterial()) << path << " " << r->GetGameObject().Name();
        }
        for (const auto& line : log.Lines()) {
            EXPECT_NE(line.type, engine::LogType::Error) << path << ": " << line.text;
        }
    }
}

// What the title lets the player choose must be told apart on the ring: each model's four
// colours, and the two models' first colours.
TEST(CharacterColourTest, EachModelOffersFourColoursFarApart) {
    auto table =
        engine::Resources::Load<CharacterMaterials>("ScriptableObjects/CharacterMaterials");
    ASSERT_TRUE(table);
    ASSERT_EQ(table->dataList.size(), 2u);
    std::vector<glm::vec3> firsts;
    for (const auto& entry : table->dataList) {
        ASSERT_EQ(entry.materials.size(), 4u) << entry.modelName;
        for (std::size_t i = 0; i < 4; ++i) {
            ASSERT_TRUE(entry.materials[i]) << entry.modelName << " " << i;
            for (std::size_t j = 0; j < i; ++j) {
                const glm::vec3 a(entry.materials[i]->Color());
                const glm::vec3 b(entry.materials[j]->Color());
                EXPECT_GT(glm::length(a - b), 0.3f) << entry.modelName << " " << i << "/" << j;
            }
        }
        firsts.push_back(glm::vec3(entry.materials[0]->Color()));
    }
    EXPECT_GT(glm::length(firsts[0] - firsts[1]), 0.3f);
}

}  // namespace
}  // namespace game::testing
