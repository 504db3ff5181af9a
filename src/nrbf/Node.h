#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "nrbf/TypeInfo.h"
#include "nrbf/Value.h"

namespace nrbf {

enum class NodeKind : std::uint8_t { Object, String, Array };

// The record an array travels in.
enum class ArrayForm : std::uint8_t { BinaryArray, SingleObject, SingleString, SinglePrimitive };

struct ArrayType {
    ArrayForm form = ArrayForm::BinaryArray;
    BinaryArrayType arrayType = BinaryArrayType::Single;
    TypeInfo element;
};

// One object of the graph. Shared objects are one node reached from several values; node
// identity is object identity.
class Node {
public:
    NodeKind kind = NodeKind::Object;
    std::int32_t id = 0;  // the stream's object id when read; the writer assigns its own
    std::uint32_t index = 0;  // its place among the nodes of its document

    // Object
    const ClassInfo* classInfo = nullptr;
    bool valueType = false;  // a struct or enum: written inline, never referenced

    // String (UTF-8)
    std::string text;

    // Array
    const ArrayType* arrayType = nullptr;
    std::vector<std::int32_t> lengths;      // one per dimension
    std::vector<std::int32_t> lowerBounds;  // only for the *Offset array types

    // Object: one value per member of classInfo, in member order. Array: the elements, row-major.
    std::vector<Value> values;

    const std::string& ClassName() const {
        static const std::string none;
        return classInfo ? classInfo->name : none;
    }

    // The value of the member called name, or nullptr when the class has no such member.
    const Value* Member(std::string_view name) const {
        if (!classInfo) return nullptr;
        const int found = classInfo->MemberIndex(name);
        return found < 0 ? nullptr : &values[static_cast<std::size_t>(found)];
    }
    // The same, looked for first at the place where the binding expects it.
    const Value* Member(std::size_t expected, std::string_view name) const {
        if (classInfo && expected < classInfo->members.size() && classInfo->members[expected].name == name) {
            return &values[expected];
        }
        return Member(name);
    }
};

}  // namespace nrbf
