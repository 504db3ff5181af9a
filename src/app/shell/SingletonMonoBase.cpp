#include "app/shell/SingletonMonoBase.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace app {

void SingletonMonoBase::Unload() { OnUnload(); }

void SingletonMonoBase::OnUnload() {}

std::string SingletonMonoBase::UnqualifiedTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // The class name sits before any template arguments, after the last scope.
    name = name.substr(0, name.find('<'));
    const auto scope = name.rfind("::");
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

}  // namespace app
