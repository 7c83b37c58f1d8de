#pragma once

#include "engine/core/Engine.h"

#include <functional>

namespace engine {

// Per-frame work of a module, hooked into the running engine for as long as this lives.
class FrameHook {
public:
    FrameHook(FramePhase phase, std::function<void()> work)
        : id_(Engine::Current().AddHook(phase, std::move(work))) {}
    ~FrameHook() {
        if (Engine* engine = Engine::TryCurrent()) {
            engine->RemoveHook(id_);
        }
    }
    FrameHook(const FrameHook&) = delete;
    FrameHook& operator=(const FrameHook&) = delete;

private:
    int id_;
};

}  // namespace engine
