#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

template <class T>
class Observable;

enum class FrameKind { FixedUpdate, Update, LateUpdate };

// The per-frame signals that every frame-driven stream and timed operator hangs on. The frame
// loop calls the three Emit functions at its fixed steps, after the components' update, and
// after their late update; tests call them with `Time::AdvanceFrame` in between.
//
// A subscriber whose handler throws is logged with `Debug::LogException` and unsubscribed; the
// other subscribers and the frame loop carry on.
class FrameStreams {
public:
    static void EmitFixedUpdate();
    static void EmitUpdate();
    static void EmitLateUpdate();

    // Emits 0, 1, 2, ... on each signal of the kind, counted from the subscription.
    static Observable<std::int64_t> Every(FrameKind kind);

    static std::size_t SubscriberCount(FrameKind kind);
    // Drops every subscriber (between tests, or when the loop shuts down).
    static void Reset();
};

}  // namespace engine
