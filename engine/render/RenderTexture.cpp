/*
 * Tracks whether a target's backend buffers exist, so that creating and releasing are passed on
 * once per change, and holds the one active target.
 */
#include "engine/render/RenderTexture.h"

#include "engine/render/Graphics.h"

namespace engine {
namespace {

RenderTexture*& ActiveTarget() {
    static RenderTexture* active = nullptr;
    return active;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits) : depthBits_(depthBits) {
    Allocate(width, height);
}

RenderTexture::~RenderTexture() {
    // Keeps Active from returning a destroyed texture.
    if (ActiveTarget() == this) {
        ActiveTarget() = nullptr;
    }
    Release();
}

void RenderTexture::Create() {
    if (!created_) {
        created_ = true;
        Graphics::Backend().CreateTarget(*this);
    }
}

void RenderTexture::Release() {
    if (created_) {
        created_ = false;
        // A texture may outlive the backend; then only the flag is cleared.
        if (RenderBackend* backend = Graphics::TryBackend()) {
            backend->ReleaseTarget(*this);
        }
    }
}

RenderTexture* RenderTexture::Active() {
    return ActiveTarget();
}

void RenderTexture::SetActive(RenderTexture* target) {
    ActiveTarget() = target;
}

}  // namespace engine
