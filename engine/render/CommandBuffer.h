#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Material;
class RenderTexture;

// Where in a camera's drawing a command buffer runs.
enum class CameraEvent { BeforeForwardOpaque, BeforeImageEffects, AfterEverything };

// A named list of drawing commands attached to a camera. A target of none is the display's
// back buffer (for a source: the camera's image so far).
class CommandBuffer {
public:
    struct Command {
        enum class Kind { SetRenderTarget, Blit } kind;
        std::shared_ptr<RenderTexture> source;
        std::shared_ptr<RenderTexture> target;
        std::shared_ptr<Material> material;
        int pass = -1;
    };

    explicit CommandBuffer(std::string bufferName) : name(std::move(bufferName)) {}

    void SetRenderTarget(std::shared_ptr<RenderTexture> target);
    // Copies `source` to `target` (none: the current target), through `material` when given.
    void Blit(std::shared_ptr<RenderTexture> source, std::shared_ptr<RenderTexture> target,
              std::shared_ptr<Material> material = nullptr, int pass = -1);
    void Clear() { commands_.clear(); }

    const std::vector<Command>& Commands() const { return commands_; }
    std::string name;

private:
    std::vector<Command> commands_;
};

}  // namespace engine
