#pragma once

// The shipped battle scene with its screen, played offline: the presenter that the scene's
// UIManager builds, bound to an own character the test makes, and pointer events handed to
// the screen's own streams.

#include "LegacyFixture.h"

#include "game/legacy/screen/BattlePresenterOld.h"
#include "game/legacy/screen/BattleViewOld.h"
#include "game/legacy/screen/CharaLabel.h"
#include "game/legacy/screen/UIManager.h"
#include "game/legacy/screen/VirtualKey.h"

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerEventStreams.h"

namespace game::testing {

class ScreenFixture : public LegacyFixture {
protected:
    void SetUp() override {
        LegacyFixture::SetUp();
        engine::Screen::SetSize(720, 1280);
    }
    void TearDown() override {
        engine::Screen::Reset();
        LegacyFixture::TearDown();
    }

    // The scene, and an own character bound to the screen, past its start-up invincibility.
    CharacterOld* BindOwn(glm::vec3 at) {
        LoadBattle();
        return BindNewOwn(at);
    }
    CharacterOld* BindNewOwn(glm::vec3 at) {
        CharacterOld* own = SpawnVulnerable(at);
        CharacterOld::owner = engine::Ref<CharacterOld>(own);
        Presenter().BindOwner(*own);
        Step();
        return own;
    }

    static UIManager& Ui() { return *UIManager::I(); }
    static BattlePresenterOld& Presenter() { return *Ui().Presenter(); }
    static BattleViewOld& View() { return Presenter().battleView; }
    static VirtualKey& Stick() { return *View().virtualKey; }
    static engine::Camera& Camera() { return *engine::Camera::Main(); }
    static engine::PointerEventStreams& Touch() {
        return engine::PointerEventStreams::Of(Ui().screenTouch->GetGameObject());
    }
    static engine::PointerEventStreams& Button() {
        return engine::PointerEventStreams::Of(View().actionButton->GetGameObject());
    }
    static engine::PointerEventData At(glm::vec2 screen) {
        engine::PointerEventData e;
        e.position = screen;
        e.pressPosition = screen;
        return e;
    }
    static glm::vec2 ScreenOf(const glm::vec3& world) {
        const glm::vec3 p = Camera().WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // Where the character heads now: its agent's destination, flat.
    static glm::vec3 Heading(const CharacterOld& c) {
        const glm::vec3 d = c.navMeshAgent->Destination() - c.GetTransform().Position();
        return glm::normalize(glm::vec3(d.x, 0.0f, d.z));
    }
};

}  // namespace game::testing
