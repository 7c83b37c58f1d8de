#pragma once

#include "engine/async/Async.h"
#include "engine/core/Transform.h"

#include <glm/glm.hpp>

namespace game {

class GameUtility {
public:
    // Jitters the target's local position within `magnitude` on x and y, on one frame in
    // frameInterval + 1, for `duration` seconds or until its object is deactivated; then puts
    // it back exactly where it was.
    static engine::Task<> Shake(engine::Transform& target, float duration, float magnitude = 0.3f,
                                int frameInterval = 0);
    // Completes in the first frame numbered at least now + frames; 0 completes at once.
    static engine::SchedulerWait WaitFrames(int frames) { return engine::Wait::Frames(frames); }
    // A uniformly random point of the unit disc, from the shared generator.
    static glm::vec2 InsideUnitCircle();
};

}  // namespace game
