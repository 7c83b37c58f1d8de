/*
 * Keeps one subscriber list per frame signal and turns each list into a counting stream. The Emit
 * functions walk the list of their kind, and Every adds an entry to it on subscription and returns
 * a handle that removes it. The lists are shared by the whole program, so Reset affects every
 * stream at once.
 */
#include "engine/rx/FrameStreams.h"

#include <array>

#include "engine/data/Log.h"
#include "engine/rx/ExceptionText.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ObserverList.h"

namespace engine {
namespace {

using SignalList = ObserverList<Unit>;

// A function-local static is built at first use, so code running during static initialisation can
// already subscribe.
std::array<SignalList, 3>& Signals() {
    static std::array<SignalList, 3> signals;
    return signals;
}

SignalList& ListOf(FrameKind kind) {
    // The enum value is the array index, so the array size must grow with FrameKind.
    return Signals()[static_cast<std::size_t>(kind)];
}

void Emit(FrameKind kind) {
    ListOf(kind).ForEach([](IObserver<Unit>& observer) { observer.OnNext(Unit{}); });
}

}  // namespace

void FrameStreams::EmitFixedUpdate() {
    Emit(FrameKind::FixedUpdate);
}
void FrameStreams::EmitUpdate() {
    Emit(FrameKind::Update);
}
void FrameStreams::EmitLateUpdate() {
    Emit(FrameKind::LateUpdate);
}

Observable<std::int64_t> FrameStreams::Every(FrameKind kind) {
    return Observable<std::int64_t>([kind](ObserverPtr<std::int64_t> down) {
        // The handler needs its own entry to remove itself, but the entry exists only once Add
        // returns, so it is filled in afterwards. It is weak because the entry owns the handler,
        // and a strong pointer would form a cycle.
        auto self = std::make_shared<std::weak_ptr<SignalList::Entry>>();
        auto count = std::make_shared<std::int64_t>(0);
        auto entry = ListOf(kind).Add(MakeObserver<Unit>(
            [down, count, self, kind](const Unit&) {
                try {
                    // The count moves on before OnNext runs, so the first value delivered is 0 and
                    // the next 1.
                    down->OnNext((*count)++);
                } catch (...) {
                    Debug::LogException(ExceptionText(std::current_exception()));
                    ListOf(kind).Remove(self->lock());
                }
            },
            [](std::exception_ptr) {}, [] {}));
        *self = entry;
        return Disposable::Create(
            [kind, weak = std::weak_ptr(entry)] { ListOf(kind).Remove(weak.lock()); });
    });
}

std::size_t FrameStreams::SubscriberCount(FrameKind kind) {
    return ListOf(kind).Count();
}

void FrameStreams::Reset() {
    for (auto& list : Signals()) {
        list.TakeAll();
    }
}

}  // namespace engine
