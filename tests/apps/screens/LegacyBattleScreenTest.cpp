// The capture mode's battle field as the window build draws it from straight above: characters
// in their owners' colours, a ring on the grass and a bomb counting down.
#include "ScreenChecks.h"

#include "game/legacy/LegacyComponents.h"
#include "game/legacy/character/CharacterOld.h"
#include "game/legacy/field/BomFx.h"
#include "game/legacy/field/RingFx.h"
#include "game/legacy/screen/BattlePresenterOld.h"
#include "game/legacy/screen/BattleViewOld.h"
#include "game/legacy/screen/CharaLabel.h"
#include "game/legacy/screen/StartViewOld.h"
#include "game/legacy/screen/UIManager.h"
#include "tests/engine/window/WindowFixture.h"

#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/data/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game::testing {
namespace {

using engine::GameObject;

class LegacyBattleScreenTest : public engine::WindowFixture {
protected:
    void TearDown() override {
        CharacterOld::owner = nullptr;
        engine::WindowFixture::TearDown();
    }

    CharacterOld* Spawn(glm::vec3 at) {
        auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/Legacy/CharacterOld");
        GameObject* made = engine::Instantiate(*prefab);
        made->GetTransform().SetPosition(at);
        made->SetActive(true);
        return made->GetComponent<CharacterOld>();
    }

    engine::Color32 At(const engine::Texture2D& shot, const glm::vec3& world) const {
        const glm::vec3 p = engine::Camera::Main()->WorldToScreenPoint(world);
        return shot.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
};

TEST_F(LegacyBattleScreenTest, TheFieldShowsCharactersARingAndABombFromAbove) {
    // The shots are what these tests read; they play no sound.
    if (!Open(450, 800, false)) {
        return;
    }
    RegisterLegacyComponents();
    ASSERT_TRUE(engine->LoadSceneNow("Battle"));
    Frame(90);
    CharacterOld* left = Spawn({-2.0f, 0, 2.0f});
    CharacterOld* right = Spawn({2.0f, 0, 2.0f});
    // The own one, made last, in the middle: the camera follows it.
    CharacterOld* own = Spawn({0.0f, 0, -1.0f});
    Frame(1);
    BattlePresenterOld* presenter = UIManager::I()->Presenter();
    ASSERT_NE(presenter, nullptr);
    presenter->BindOwner(*left);
    presenter->BindOwner(*right);
    presenter->BindOwner(*own);
    right->LevelUp(1);
    Frame(100);  // past the start-up blink
    right->ScatterRings({CharacterOld::LvupItemInfo{3, {2, 0, -3}, {2, 0, -3}}});
    left->SendReadyBom();
    left->SendReadyBom();
    left->SendThrowBom({-1.5f, 0, -4.5f});
    Frame(62);  // landed, counting down
    auto shot = Shot("legacy-battle-450x800.png");
    ASSERT_TRUE(shot);

    // Each body in its owner's colour (offline both take the first), lit from above.
    for (CharacterOld* c : {left, right}) {
        engine::Transform* body = c->animator->GetTransform().Find("Picture/Body");
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(Shaded(At(*shot, body->Position() + glm::vec3(0, 0, -0.25f)),
                           MaterialColour(body->GetGameObject())))
            << c->GetGameObject().Name();
    }
    // The ring's gold around its hole, and the grass beside it.
    RingFx* ring = RingFx::GetActiveItem(3);
    ASSERT_NE(ring, nullptr);
    GameObject& gold = ring->container->GetTransform().Find("Outer")->GetGameObject();
    EXPECT_TRUE(Shaded(At(*shot, ring->GetTransform().Position() + glm::vec3(0.18f, 0, 0)),
                       MaterialColour(gold)));
    GameObject& ground =
        engine::GameObject::Find("Stage")->GetTransform().Find("Ground")->GetGameObject();
    EXPECT_TRUE(Near(At(*shot, {2.5f, 0, -5.5f}), MaterialColour(ground)));
    // Each character's level label stands over it, inside the screen.
    const auto& labels = presenter->battleView.charaLabels;
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[1]->label->text, "★.2");
    for (const auto& label : labels) {
        const glm::vec3 p = label->GetTransform().Position();
        EXPECT_TRUE(p.x > 0 && p.x < 450 && p.y > 0 && p.y < 800) << p.x << " " << p.y;
    }
    // The thrown bomb's zone reddens the grass around it.
    const engine::Color32 zone = At(*shot, {-1.5f + 0.9f, 0, -4.5f});
    EXPECT_GT(zone.r, zone.g) << Describe(zone);
}

TEST_F(LegacyBattleScreenTest, TheStartScreenShowsItsTitleAddressAndStartButton) {
    // The shots are what these tests read; they play no sound.
    if (!Open(450, 800, false)) {
        return;
    }
    RegisterLegacyComponents();
    engine::Application::SetHeadless(false);
    StartViewOld::AddressOverride() = "game.example:6000";
    ASSERT_TRUE(engine->LoadSceneNow("Start"));
    Frame(3);
    auto shot = Shot("legacy-start-450x800.png");
    StartViewOld::AddressOverride().reset();
    engine::Application::SetHeadless(true);
    ASSERT_TRUE(shot);
    StartViewOld* view = engine->FindFirstObjectOfType<StartViewOld>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ipText->text, "game.example:6000");
    const engine::Rect button =
        engine::RectTransform::Of(view->gameStartButton->GetGameObject())->ScreenRect();
    const glm::vec4 orange =
        view->gameStartButton->GetGameObject().GetComponent<engine::Image>()->color;
    EXPECT_TRUE(Near(shot->GetPixel(static_cast<int>(button.x + 6), static_cast<int>(button.y + 6)),
                     orange));
    EXPECT_FALSE(view->gameStartLabel->text.empty());
}

}  // namespace
}  // namespace game::testing
