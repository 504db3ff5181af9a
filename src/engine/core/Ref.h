#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// Thrown when a null or destroyed Ref is dereferenced.
class NullReferenceError : public std::runtime_error {
public:
    NullReferenceError() : std::runtime_error("The object of a reference was destroyed or never set") {}
};

// Weak handle to a GameObject or Component: reads as null once the object is
// destroyed, so "a destroyed object counts as none".
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(U* object) : object_(object), alive_(object ? AliveOf(object) : nullptr) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(U& object) : Ref(&object) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : object_(other.object_), alive_(other.alive_) {}

    T* Get() const { return alive_ && *alive_ ? object_ : nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Two refs are equal when they point at the same live object, or are both null.
    template <typename U>
    bool operator==(const Ref<U>& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    template <typename U>
    friend class Ref;

    template <typename U>
    static std::shared_ptr<const bool> AliveOf(U* object) {
        return static_cast<const Object*>(object)->aliveFlag();
    }
    T& Checked() const {
        T* object = Get();
        if (!object) throw NullReferenceError();
        return *object;
    }

    T* object_ = nullptr;
    std::shared_ptr<const bool> alive_;
};

}  // namespace engine
