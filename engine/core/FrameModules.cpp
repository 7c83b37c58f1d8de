#include "engine/core/FrameModules.h"

namespace engine {

void FrameModules::FixedUpdate() {}
void FrameModules::Update() {}
void FrameModules::Routines() {}
void FrameModules::Tweens() {}
void FrameModules::LateUpdate() {}
void FrameModules::EndOfFrame() {}

}  // namespace engine
