#pragma once

#include <memory>

namespace engine {

// Shared by an object and every handle to it; cleared when the object is freed, so a handle
// answers "destroyed?" instead of dangling.
struct LifeToken {
    bool alive = true;
};

// A weak handle to an engine object (a GameObject or a Component). It never keeps the object
// alive; after the object is freed it reads as empty.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object);

    template <class U>
    Ref(const Ref<U>& other) : life_(other.life_), ptr_(other.ptr_) {}

    T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsDestroyed() const { return Get() == nullptr; }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return Get() == other.Get();
    }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    template <class U>
    friend class Ref;

    std::shared_ptr<LifeToken> life_;
    T* ptr_ = nullptr;
};

// Every object that Ref can point at derives from this.
class Object {
public:
    Object() : life_(std::make_shared<LifeToken>()) {}
    virtual ~Object() { life_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<LifeToken>& LifeTokenPtr() const { return life_; }

private:
    std::shared_ptr<LifeToken> life_;
};

template <class T>
Ref<T>::Ref(T* object) {
    if (object) {
        life_ = static_cast<const Object*>(object)->LifeTokenPtr();
        ptr_ = object;
    }
}

template <class T>
Ref<T> MakeRef(T* object) {
    return Ref<T>(object);
}

}  // namespace engine
