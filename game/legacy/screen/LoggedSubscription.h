#pragma once

#include "engine/data/Log.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ExceptionText.h"
#include "engine/rx/Observable.h"

#include <exception>
#include <utility>

namespace game {

// Subscribes to `source` so that an error, in the stream or thrown by `onNext`, is written to
// the log and ends this subscription alone; the other bindings of a screen go on.
template <class T, class F>
engine::Disposable SubscribeLogged(const engine::Observable<T>& source, F onNext) {
    engine::SingleAssignmentDisposable self;
    self.Set(source.Subscribe(
        [self, onNext = std::move(onNext)](const T& value) mutable {
            try {
                onNext(value);
            } catch (...) {
                engine::Debug::LogException(engine::ExceptionText(std::current_exception()));
                self.Dispose();
            }
        },
        [](std::exception_ptr error) {
            engine::Debug::LogException(engine::ExceptionText(error));
        }));
    return self.AsDisposable();
}

}  // namespace game
