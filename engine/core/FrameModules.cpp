/*
 * Forwards the frame loop's calls to the stream, task and tween modules; the task scheduler is
 * served twice, by Routines and by EndOfFrame.
 */
#include "engine/core/FrameModules.h"

#include "engine/async/TaskScheduler.h"
#include "engine/base/Time.h"
#include "engine/rx/FrameStreams.h"
#include "engine/tween/Tweens.h"

namespace engine {

void FrameModules::FixedUpdate() { FrameStreams::EmitFixedUpdate(); }
void FrameModules::Update() { FrameStreams::EmitUpdate(); }
void FrameModules::Routines() { TaskScheduler::RunUpdate(); }
// Passes both scaled and unscaled time, so Tweens receives the two deltas of the same frame.
void FrameModules::Tweens() { Tweens::Update(Time::DeltaTime(), Time::UnscaledDeltaTime()); }
void FrameModules::LateUpdate() { FrameStreams::EmitLateUpdate(); }
void FrameModules::EndOfFrame() { TaskScheduler::RunEndOfFrame(); }

void FrameModules::Reset() {
    TaskScheduler::Reset();
    FrameStreams::Reset();
    Tweens::Reset();
}

}  // namespace engine
