#pragma once

#include <string>
#include <vector>

#include "nrbf/RecordType.h"

namespace nrbf {

// The declared type of a member or of an array's elements. `library` is the full library
// name for Class types; types of the system library carry none.
struct TypeInfo {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;
    std::string className;
    std::string library;

    bool operator==(const TypeInfo&) const = default;
};

struct MemberInfo {
    std::string name;
    TypeInfo type;

    bool operator==(const MemberInfo&) const = default;
};

// One class record's metadata, shared by every object written with it.
struct ClassInfo {
    std::string name;
    std::string library;  // empty: the system library, which has no BinaryLibrary record
    std::vector<MemberInfo> members;
    bool hasMemberTypes = true;  // false for ClassWithMembers / SystemClassWithMembers

    // Index of the member called name, or -1.
    int MemberIndex(std::string_view memberName) const {
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (members[i].name == memberName) return static_cast<int>(i);
        }
        return -1;
    }
};

}  // namespace nrbf
