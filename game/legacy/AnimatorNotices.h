#pragma once

#include "engine/anim/AnimComponents.h"
#include "engine/rx/Observable.h"

#include <string>

namespace game {

// The state entries and exits of an animator as streams of state names; each subscription
// listens until it is disposed or the animator goes. An animator without a controller never
// delivers anything.
engine::Observable<std::string> OnStateEnterAsObservable(engine::AnimatorComponent& animator);
engine::Observable<std::string> OnStateExitAsObservable(engine::AnimatorComponent& animator);

}  // namespace game
