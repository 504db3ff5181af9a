#pragma once

#include <functional>

namespace engine {

class Transform;

// A template: builds a fresh hierarchy under parent and returns its T.
template <typename T>
using Prefab = std::function<T&(Transform& parent)>;

}  // namespace engine
