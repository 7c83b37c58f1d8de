#pragma once

namespace engine {

// The modules below the core that the frame loop drives: reactive streams, tasks and tweens.
// Each call forwards to the module's own per-frame entry point.
struct FrameModules {
    static void FixedUpdate();
    static void Update();
    static void Routines();
    static void Tweens();
    static void LateUpdate();
    static void EndOfFrame();
    // Ends every waiting task, stream subscription and tween: a fresh start for the next engine.
    static void Reset();
};

}  // namespace engine
