/*
 * Saves PNG pictures of the game in two ways. TakeShot starts CaptureRoutine, which waits for the
 * end of the frame, captures the main camera within the rectangle from ShotArea and writes the
 * result to ScreenShotPath. The shot size sits in one shared optional that the first reader fills.
 * CaptureScreenshot instead grabs the whole screen and saves it within the call.
 */
#include "game/core/ScreenShotUtility.h"

#include "engine/async/Wait.h"
#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/data/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"

#include <cmath>
#include <optional>
#include <stdexcept>

namespace game {
namespace {

struct ShotSize {
    int width;
    int height;
};

std::optional<ShotSize>& Size() {
    static std::optional<ShotSize> size;
    return size;
}

const ShotSize& FixedSize() {
    auto& size = Size();
    if (!size) {
        const int width = engine::Screen::Width();
        // Integer division rounds the height down: a width of 1080 gives 3240 / 4 = 810, and 1081
        // gives 810 as well.
        size = ShotSize{width, width * 3 / 4};
    }
    return *size;
}

}  // namespace

int ScreenShotUtility::shotWidth() {
    return FixedSize().width;
}

int ScreenShotUtility::shotHeight() {
    return FixedSize().height;
}

void ScreenShotUtility::ResetForTests() {
    Size().reset();
}

std::string ScreenShotUtility::ScreenShotPath() {
    return fmt::format("{0}/ScreenShot.png", engine::Application::TemporaryCachePath().string());
}

engine::RectInt ScreenShotUtility::ShotArea(glm::vec2 offset) {
    const int h = shotHeight();
    // On a 1080 x 1920 screen h is 810, so the shift is (1920 - 810) / 2 - 810 / 5 = 555 - 162 =
    // 393.
    const int shift = (engine::Screen::Height() - h) / 2 - h / 5;
    return {static_cast<int>(std::floor(offset.x)), static_cast<int>(std::floor(offset.y)) + shift,
            shotWidth(), h};
}

void ScreenShotUtility::TakeShot(glm::vec2 offset) {
    engine::Debug::Log("!! TakeShot : screen : width : {0} : height : {1}", engine::Screen::Width(),
                       engine::Screen::Height());
    CaptureRoutine(offset).Forget();
}

engine::Task<> ScreenShotUtility::CaptureRoutine(glm::vec2 offset) {
    co_await engine::Wait::EndOfFrame();
    // Looked up after the wait, so the shot uses whichever camera is the main one when the frame
    // ends.
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) {
        throw std::runtime_error("ScreenShotUtility: there is no main camera to capture");
    }
    const auto picture =
        engine::Screenshot::CaptureCamera(*camera, ShotArea(offset), engine::TextureFormat::RGB24);
    const std::string path = ScreenShotPath();
    engine::Screenshot::SavePng(*picture, path);
    engine::Debug::Log("Took screenshot to: {0}", path);
}

void CaptureScreenshot::CaptureScreen() {
    const std::string file = engine::Application::PersistentDataPath().string() + saveImagePath;
    engine::Screenshot::SavePng(*engine::Screenshot::CaptureScreen(engine::TextureFormat::RGB24),
                                file);
}

}  // namespace game
