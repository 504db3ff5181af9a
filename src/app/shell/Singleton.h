#pragma once

#include <memory>

namespace app {

// A plain manager object made on first access with T's parameterless
// constructor; it lives for the whole run. T derives from Singleton<T> and
// may keep its constructor private by befriending Singleton<T>.
template <typename T>
class Singleton {
public:
    static T& Instance() {
        if (!ins) ins.reset(new T());
        return *ins;
    }

protected:
    Singleton() = default;
    static inline std::unique_ptr<T> ins;
};

}  // namespace app
