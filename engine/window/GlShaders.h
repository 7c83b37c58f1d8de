#pragma once

#include "engine/window/GlProgram.h"

#include <memory>
#include <string>

namespace engine {

// The programs the window build draws with. Materials name shaders; meshes draw with the lit
// program (or unlit for shader names containing "Unlit"), pictures, text and particles with the
// sprite program, and full-screen copies with the program of their material's shader when this
// build has one ("Hidden/EdgeDetect-PostProcess", "Hidden/PixelatePostProcessing",
// "Custom/Pixelate"), else a plain copy.
class GlShaders {
public:
    GlShaders();

    GlProgram& Mesh() { return *mesh_; }
    GlProgram& Sprite() { return *sprite_; }
    GlProgram& Copy() { return *copy_; }
    // The copy program for a material's shader name.
    GlProgram& ForBlit(const std::string& shaderName);

    static bool IsUnlit(const std::string& shaderName);

private:
    std::unique_ptr<GlProgram> mesh_;
    std::unique_ptr<GlProgram> sprite_;
    std::unique_ptr<GlProgram> copy_;
    std::unique_ptr<GlProgram> edgeDetect_;
    std::unique_ptr<GlProgram> pixelateFloat_;
    std::unique_ptr<GlProgram> pixelateInt_;
};

}  // namespace engine
