#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputDriver.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/ui/UiObjects.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {

// An engine with the UI hooked in, a 720x1280 screen and one canvas of the same reference
// size (one canvas unit per pixel), and a driver that plays the platform.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        UiSystem::Reset();
        UiSystem::Install(engine);
        Screen::SetSize(720, 1280);
        canvas = &UiObjects::CreateCanvas("Canvas", {720.0f, 1280.0f});
    }
    ~UiFixture() override { UiSystem::Reset(); }

    // An image at a screen rectangle (anchored to the lower-left corner).
    Image& AddImage(const std::string& name, Rect r, Transform* parent = nullptr) {
        RectTransform& rect =
            UiObjects::CreateElement(name, parent ? *parent : canvas->GetTransform(), {0.0f, 0.0f},
                                     {0.0f, 0.0f}, {r.width, r.height}, {r.x, r.y});
        rect.SetPivot({0.0f, 0.0f});
        return *rect.GetGameObject().AddComponent<Image>();
    }
    Button& AddButton(const std::string& name, Rect r, Transform* parent = nullptr) {
        return *AddImage(name, r, parent).GetGameObject().AddComponent<Button>();
    }

    Engine engine;
    InputDriver driver{engine};
    Canvas* canvas = nullptr;
};

}  // namespace engine
