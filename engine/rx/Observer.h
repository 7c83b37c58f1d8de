#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

// Receives a stream's notices: any number of values, then at most one of error or completion.
template <class T>
class IObserver {
public:
    virtual ~IObserver() = default;
    virtual void OnNext(const T& value) = 0;
    virtual void OnError(std::exception_ptr error) = 0;
    virtual void OnCompleted() = 0;
};

template <class T>
using ObserverPtr = std::shared_ptr<IObserver<T>>;

// An observer built from functions. It ignores everything after its first error or
// completion, so operators upstream may be sloppy about it. With no error function an error
// is raised again where it is delivered: a failure is never swallowed silently.
template <class T>
class AnonymousObserver final : public IObserver<T> {
public:
    AnonymousObserver(std::function<void(const T&)> onNext,
                      std::function<void(std::exception_ptr)> onError,
                      std::function<void()> onCompleted)
        : onNext_(std::move(onNext)),
          onError_(std::move(onError)),
          onCompleted_(std::move(onCompleted)) {}

    void OnNext(const T& value) override {
        if (stopped_ || !onNext_) {
            return;
        }
        ++busy_;
        struct Guard {
            AnonymousObserver* self;
            ~Guard() {
                if (--self->busy_ == 0 && self->stopped_) {
                    self->Release();
                }
            }
        } guard{this};
        onNext_(value);
    }
    void OnError(std::exception_ptr error) override {
        if (stopped_) {
            return;
        }
        stopped_ = true;
        auto handler = std::exchange(onError_, nullptr);
        Release();
        if (!handler) {
            std::rethrow_exception(error);
        }
        handler(error);
    }
    void OnCompleted() override {
        if (stopped_) {
            return;
        }
        stopped_ = true;
        auto handler = std::exchange(onCompleted_, nullptr);
        Release();
        if (handler) {
            handler();
        }
    }

private:
    // A finished observer lets go of what its functions captured, unless it is finishing from
    // inside its own value function: then it waits until that returns.
    void Release() {
        if (busy_ > 0) {
            return;
        }
        onNext_ = nullptr;
        onError_ = nullptr;
        onCompleted_ = nullptr;
    }

    std::function<void(const T&)> onNext_;
    std::function<void(std::exception_ptr)> onError_;
    std::function<void()> onCompleted_;
    bool stopped_ = false;
    int busy_ = 0;
};

template <class T>
ObserverPtr<T> MakeObserver(std::function<void(const T&)> onNext,
                            std::function<void(std::exception_ptr)> onError = {},
                            std::function<void()> onCompleted = {}) {
    return std::make_shared<AnonymousObserver<T>>(std::move(onNext), std::move(onError),
                                                  std::move(onCompleted));
}

}  // namespace engine
