#pragma once

// Reading back what a window drew: the frame saved as a PNG and read again, and checks of a
// pixel against the colour meant for it.

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Rect.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace game::testing {

// The last frame, through a PNG file named `name` in the temporary cache.
inline std::shared_ptr<engine::Texture2D> Shot(const std::string& name) {
    const auto file = engine::Application::TemporaryCachePath() / name;
    engine::Screenshot::SavePng(*engine::Screenshot::CaptureScreen(), file);
    return engine::Texture2D::FromFile(file);
}

inline glm::vec4 MaterialColour(engine::GameObject& object) {
    auto* renderer = object.GetComponent<engine::Renderer>();
    auto material = renderer ? renderer->SharedMaterial() : nullptr;
    return material ? material->Color() : glm::vec4(-1.0f);
}

inline std::string Describe(engine::Color32 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ")";
}

// The drawn pixel is `colour`, give or take a rounding step.
inline ::testing::AssertionResult Near(engine::Color32 drawn, const glm::vec4& colour) {
    const engine::Color32 want = engine::ToColor32(colour);
    const auto off = [](int a, int b) { return std::abs(a - b) > 2; };
    if (off(drawn.r, want.r) || off(drawn.g, want.g) || off(drawn.b, want.b)) {
        return ::testing::AssertionFailure() << Describe(drawn) << " is not " << Describe(want);
    }
    return ::testing::AssertionSuccess();
}

// The drawn pixel is `colour` under some light: each channel the same share of it.
inline ::testing::AssertionResult Shaded(engine::Color32 drawn, const glm::vec4& colour) {
    const glm::vec3 c = glm::vec3(colour) * 255.0f;
    const glm::vec3 d(drawn.r, drawn.g, drawn.b);
    const float k = (d.x + d.y + d.z) / std::max(c.x + c.y + c.z, 1.0f);
    const glm::vec3 off = glm::abs(d - c * k);
    if (k < 0.55f || k > 1.02f || std::max({off.x, off.y, off.z}) > 10.0f) {
        return ::testing::AssertionFailure()
               << Describe(drawn) << " is no shade of " << Describe(engine::ToColor32(colour));
    }
    return ::testing::AssertionSuccess();
}

}  // namespace game::testing
