#pragma once

#include <stdexcept>
#include <string>

namespace nrbf {

// Every failure to read or write a stream: malformed or truncated bytes, a member of the
// wrong type or missing, a class that no binding declares, a limit exceeded.
class SerializationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A well-formed stream whose root is of another class than the one asked for.
class InvalidCastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace nrbf
