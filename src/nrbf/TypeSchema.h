#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "nrbf/Node.h"

namespace nrbf {

inline constexpr std::string_view AppLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view SystemLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

enum class SchemaKind { Primitive, String, StringArray, Record, Enum, List, Dictionary };

// What a bound C++ type is on the wire. One static schema per type; a walker (a JSON
// converter, say) can follow it from a record down to every primitive.
struct TypeSchema {
    SchemaKind kind = SchemaKind::Primitive;
    PrimitiveType primitive = PrimitiveType::None;  // Primitive
    std::string typeName;                           // "System.Int32", "NotionData", "System.Collections...List`1[[...]]"
    std::string library;                            // full library name of typeName
    TypeInfo memberType;                            // how a member or element of this type is declared

    // Record: its class record, one schema per member. Enum: the class with `value__`.
    // List: the List class record. Dictionary: the class record with KeyValuePairs.
    const ClassInfo* classInfo = nullptr;
    std::vector<const TypeSchema*> memberSchemas;

    const TypeSchema* element = nullptr;  // List
    const ArrayType* itemsArray = nullptr;  // List: `_items`

    const TypeSchema* key = nullptr;  // Dictionary
    const TypeSchema* value = nullptr;
    const ClassInfo* emptyClassInfo = nullptr;  // Dictionary without KeyValuePairs
    const ClassInfo* pairClassInfo = nullptr;   // its KeyValuePair`2
    const ArrayType* pairsArray = nullptr;
    std::string comparerName;

    std::string QualifiedName() const { return typeName + ", " + library; }
};

// Schemas of the containers, built once per element, key and value type.
class Schemas {
public:
    static TypeSchema MakePrimitive(PrimitiveType primitive, std::string typeName);
    static TypeSchema MakeString();
    static TypeSchema MakeStringArray();
    static TypeSchema MakeEnum(std::string typeName);
    // A record's schema; memberSchemas filled by its binding.
    static TypeSchema MakeRecord(std::string typeName, std::string library);
    static TypeSchema MakeList(const TypeSchema& element);
    static TypeSchema MakeDictionary(const TypeSchema& key, const TypeSchema& value);
};

}  // namespace nrbf
