#pragma once

#include <cstdint>
#include <vector>

#include "nrbf/Node.h"

namespace nrbf {

// Writes the graph rooted at a node as one MS-NRBF stream, the way the platform serialiser
// lays it out: objects breadth-first in order of first reference, ids from one counter
// (a repeated reference uses up a number too; value types inline with negated numbers),
// a full class record for the first object of a class and ClassWithId after, strings
// inline at their first reference, null runs in arrays coalesced.
// A value that does not fit its declared member type throws SerializationError.
class Writer {
public:
    static std::vector<std::uint8_t> Write(const Node& root);
};

}  // namespace nrbf
