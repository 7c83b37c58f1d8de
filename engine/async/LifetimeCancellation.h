#pragma once

#include "engine/async/CancellationToken.h"
#include "engine/rx/Lifetime.h"

namespace engine {

// A token cancelled when `lifetime` ends: routines owned by a component stop when it is
// destroyed (CancelOnDestroy) or also when it is disabled (CancelOnDisableOrDestroy).
inline CancellationToken CancelOnDestroy(Lifetime& lifetime) {
    CancellationTokenSource source;
    lifetime.OnDestroyAsObservable().Take(1).Subscribe([source](const Unit&) { source.Cancel(); },
                                                       [](std::exception_ptr) {});
    return source.Token();
}

inline CancellationToken CancelOnDisableOrDestroy(Lifetime& lifetime) {
    CancellationTokenSource source;
    lifetime.OnDisableAsObservable()
        .Merge(lifetime.OnDestroyAsObservable())
        .Take(1)
        .Subscribe([source](const Unit&) { source.Cancel(); }, [](std::exception_ptr) {});
    return source.Token();
}

}  // namespace engine
