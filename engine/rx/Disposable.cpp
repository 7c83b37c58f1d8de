/*
 * Implements handles that run an end action at most once, and the owners that hold them. The
 * owners follow one pattern: they set their disposed flag first, detach what they hold, and
 * dispose it last, so an action that calls back into its owner finds it already in its new state.
 * A handle given to a disposed owner is disposed on the spot.
 */
#include "engine/rx/Disposable.h"

namespace engine {

Disposable Disposable::Create(std::function<void()> onDispose) {
    Disposable d;
    d.state_ = std::make_shared<State>();
    d.state_->action = std::move(onDispose);
    return d;
}

void Disposable::Dispose() const {
    if (!state_ || state_->disposed) {
        return;
    }
    // Set before the action runs, so an action that disposes its own handle returns at the check
    // above instead of recursing.
    state_->disposed = true;
    // Moved out of the shared state so that whatever the action captured is freed after this call,
    // even while copies of the handle remain.
    auto action = std::move(state_->action);
    state_->action = nullptr;
    if (action) {
        action();
    }
}

bool Disposable::IsDisposed() const {
    return !state_ || state_->disposed;
}

CompositeDisposable::~CompositeDisposable() {
    Dispose();
}

void CompositeDisposable::Add(Disposable item) {
    if (disposed_) {
        item.Dispose();
        return;
    }
    // Drop handles that already ended so a long-lived owner does not grow without bound.
    if (items_.size() >= 32 && items_.size() % 32 == 0) {
        // Runs when the list holds 32, 64, 96 and so on, so most calls to Add skip the scan.
        std::erase_if(items_, [](const Disposable& d) { return d.IsDisposed(); });
    }
    items_.push_back(std::move(item));
}

void CompositeDisposable::Clear() {
    // Disposing may add to or clear this composite again; work on a detached list.
    auto items = std::move(items_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before reuse.
    items_.clear();
    for (auto& item : items) {
        item.Dispose();
    }
}

void CompositeDisposable::Dispose() {
    disposed_ = true;
    Clear();
}

std::size_t CompositeDisposable::Count() const {
    std::size_t n = 0;
    for (const auto& item : items_) {
        n += item.IsDisposed() ? 0 : 1;
    }
    return n;
}

void SerialDisposable::Set(Disposable item) {
    if (disposed_) {
        item.Dispose();
        return;
    }
    // The new handle is in place before the old one ends, so an end action that calls Set again
    // replaces the new handle properly.
    auto previous = std::exchange(current_, std::move(item));
    previous.Dispose();
}

void SerialDisposable::Dispose() {
    disposed_ = true;
    auto previous = std::exchange(current_, Disposable{});
    previous.Dispose();
}

SingleAssignmentDisposable::SingleAssignmentDisposable() : state_(std::make_shared<State>()) {}

void SingleAssignmentDisposable::Set(Disposable item) const {
    if (state_->disposed) {
        item.Dispose();
        return;
    }
    state_->inner = std::move(item);
}

void SingleAssignmentDisposable::Dispose() const {
    if (state_->disposed) {
        return;
    }
    state_->disposed = true;
    auto inner = std::exchange(state_->inner, Disposable{});
    inner.Dispose();
}

bool SingleAssignmentDisposable::IsDisposed() const {
    return state_->disposed;
}

Disposable SingleAssignmentDisposable::AsDisposable() const {
    // Captures the shared state rather than this, so the handle works after the slot object is
    // gone. The handle has a disposed flag of its own, separate from the slot's.
    return Disposable::Create([state = state_] {
        SingleAssignmentDisposable slot;
        slot.state_ = state;
        slot.Dispose();
    });
}

}  // namespace engine
