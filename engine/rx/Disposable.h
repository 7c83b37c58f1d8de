#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class CompositeDisposable;

// A handle to something that can be ended once: a subscription, a timed call, a cancellation.
// Copies share the same underlying resource; disposing any copy ends it for all. A
// default-constructed handle holds nothing and counts as disposed.
class Disposable {
public:
    Disposable() = default;
    static Disposable Create(std::function<void()> onDispose);

    void Dispose() const;
    bool IsDisposed() const;

    // Hands the handle to an owner that disposes it when the owner ends: a CompositeDisposable,
    // a Lifetime, or anything exposing `GetLifetime()` (a component). Returns the handle.
    template <class Owner>
    Disposable AddTo(Owner& owner) const;

private:
    struct State {
        std::function<void()> action;
        bool disposed = false;
    };
    std::shared_ptr<State> state_;
};

// Owns many handles and disposes them together. Handles added after disposal are disposed
// at once, so a late subscription cannot outlive its owner.
class CompositeDisposable {
public:
    CompositeDisposable() = default;
    ~CompositeDisposable();
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;

    void Add(Disposable item);
    // Disposes every handle held; the composite stays usable.
    void Clear();
    // Disposes every handle held and every handle added later.
    void Dispose();
    bool IsDisposed() const { return disposed_; }
    std::size_t Count() const;

private:
    std::vector<Disposable> items_;
    bool disposed_ = false;
};

// Holds at most one handle; setting a new one disposes the previous.
class SerialDisposable {
public:
    SerialDisposable() = default;
    ~SerialDisposable() { Dispose(); }
    SerialDisposable(const SerialDisposable&) = delete;
    SerialDisposable& operator=(const SerialDisposable&) = delete;

    void Set(Disposable item);
    const Disposable& Current() const { return current_; }
    void Dispose();
    bool IsDisposed() const { return disposed_; }

private:
    Disposable current_;
    bool disposed_ = false;
};

// A slot filled once, possibly after it was disposed (then the late handle is disposed at
// once). Operators use it to end their own upstream subscription from inside a notice that
// arrives before Subscribe has returned. Copies share the slot.
class SingleAssignmentDisposable {
public:
    SingleAssignmentDisposable();
    void Set(Disposable item) const;
    void Dispose() const;
    bool IsDisposed() const;
    Disposable AsDisposable() const;

private:
    struct State {
        Disposable inner;
        bool disposed = false;
    };
    std::shared_ptr<State> state_;
};

template <class Owner>
Disposable Disposable::AddTo(Owner& owner) const {
    if constexpr (requires { owner.Add(*this); }) {
        owner.Add(*this);
    } else if constexpr (requires { owner.Disposables().Add(*this); }) {
        owner.Disposables().Add(*this);
    } else {
        owner.GetLifetime().Disposables().Add(*this);
    }
    return *this;
}

}  // namespace engine
