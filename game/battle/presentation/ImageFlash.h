#pragma once

#include "engine/tween/Sequence.h"

namespace engine {
class Image;
}

namespace game {

// The white flash laid over a widget when its value changes: the image shows at 0.8 alpha and
// grows to 1.3 times its size while it fades out over a second. A flash that starts while the
// slot's last one still runs replaces it.
struct ImageFlash {
    static constexpr float kSeconds = 1.0f;
    static constexpr float kEndScale = 1.3f;
    static constexpr float kStartAlpha = 0.8f;

    static void FlashImage(engine::Image& image, engine::SequencePtr& slot);
};

}  // namespace game
