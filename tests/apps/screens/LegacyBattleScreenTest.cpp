// The capture mode's battle field as the window build draws it from straight above: characters
// in their owners' colours, a ring on the grass and a bomb counting down.
#include "ScreenChecks.h"

#include "game/legacy/LegacyComponents.h"
#include "game/legacy/character/CharacterOld.h"
#include "game/legacy/field/BomFx.h"
#include "game/legacy/field/RingFx.h"
#include "tests/engine/window/WindowFixture.h"

#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/data/Log.h"
#include "engine/render/Camera.h"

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
    Open(450, 800);
    if (!host) {
        return;
    }
    RegisterLegacyComponents();
    ASSERT_TRUE(engine->LoadSceneNow("Battle"));
    Frame(90);
    CharacterOld* left = Spawn({-2.5f, 0, 1.5f});
    CharacterOld* right = Spawn({2.5f, 0, 1.5f});
    Frame(100);  // past the start-up blink
    right->ScatterRings({CharacterOld::LvupItemInfo{3, {0, 0, -2}, {0, 0, -2}}});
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
    // The thrown bomb's zone reddens the grass around it.
    const engine::Color32 zone = At(*shot, {-1.5f + 0.9f, 0, -4.5f});
    EXPECT_GT(zone.r, zone.g) << Describe(zone);
}

}  // namespace
}  // namespace game::testing
