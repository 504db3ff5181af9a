#pragma once

#include <memory>

namespace engine {

// Base of everything a Ref can point at: it carries the shared flag that
// turns false the moment the object is destroyed, even before it is freed.
class Object {
public:
    Object() : alive_(std::make_shared<bool>(true)) {}
    virtual ~Object() { *alive_ = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False once Destroy or DestroyImmediate was called on it.
    bool IsAlive() const { return *alive_; }
    const std::shared_ptr<const bool>& aliveFlag() const { return aliveView_; }

private:
    friend class Scene;
    void MarkDestroyed() { *alive_ = false; }

    std::shared_ptr<bool> alive_;
    std::shared_ptr<const bool> aliveView_ = alive_;
};

}  // namespace engine
