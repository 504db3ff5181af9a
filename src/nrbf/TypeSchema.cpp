/*
 * Builds the static descriptions that tie bound C++ types to their declared types, class records
 * and array types on the wire. Each factory returns a TypeSchema by value and parks the ClassInfo
 * and ArrayType objects it points to in Keep, so copying or moving the schema leaves those
 * pointers good. List and dictionary schemas hold their element, key and value schemas by address,
 * so those must be built first and stay in place. A system type carries the full library name in
 * its schema, for use inside generic arguments, but an empty library in its ClassInfo and
 * TypeInfo.
 */
#include "nrbf/TypeSchema.h"

#include <deque>
#include <mutex>

namespace nrbf {
namespace {

// Class records and array types referenced from static schemas live for the whole program.
template <class T>
const T* Keep(T value) {
    static std::mutex mutex;
    // A deque, because growing it at the end leaves earlier elements where they are; a vector
    // would move them and break the pointers already handed out. Each T has its own store and
    // mutex, and equal values are stored again rather than merged.
    static std::deque<T> store;
    const std::lock_guard lock(mutex);
    return &store.emplace_back(std::move(value));
}

TypeInfo Primitive(PrimitiveType type) { return TypeInfo{BinaryType::Primitive, type, {}, {}}; }

// The declared type of an array whose elements are of the given schema.
TypeInfo ArrayOf(const TypeSchema& element) {
    // Arrays of primitives and of strings have binary types of their own and need no class name.
    // Other arrays are named after their element with [] added, so a list of an enum E declares
    // its items as Class "E[]" in the enum's library.
    switch (element.kind) {
        case SchemaKind::Primitive: return TypeInfo{BinaryType::PrimitiveArray, element.primitive, {}, {}};
        case SchemaKind::String: return TypeInfo{BinaryType::StringArray, PrimitiveType::None, {}, {}};
        default: break;
    }
    if (element.library == SystemLibrary) {
        return TypeInfo{BinaryType::SystemClass, PrimitiveType::None, element.typeName + "[]", {}};
    }
    return TypeInfo{BinaryType::Class, PrimitiveType::None, element.typeName + "[]", element.library};
}

// The type of the array record itself, where ArrayOf gives the type of the member that holds it.
// Both must branch on the same kinds, or a member declared as a string array would lead to a
// record of another form. A class element brings its name and library along in memberType.
ArrayType ArrayTypeOf(const TypeSchema& element) {
    switch (element.kind) {
        case SchemaKind::Primitive: return ArrayType{ArrayForm::SinglePrimitive, BinaryArrayType::Single, element.memberType};
        case SchemaKind::String: return ArrayType{ArrayForm::SingleString, BinaryArrayType::Single, element.memberType};
        default: return ArrayType{ArrayForm::BinaryArray, BinaryArrayType::Single, element.memberType};
    }
}

TypeInfo SystemClass(std::string name) { return TypeInfo{BinaryType::SystemClass, PrimitiveType::None, std::move(name), {}}; }

}  // namespace

TypeSchema Schemas::MakePrimitive(PrimitiveType primitive, std::string typeName) {
    TypeSchema schema;
    schema.kind = SchemaKind::Primitive;
    schema.primitive = primitive;
    schema.typeName = std::move(typeName);
    schema.library = SystemLibrary;
    schema.memberType = Primitive(primitive);
    return schema;
}

TypeSchema Schemas::MakeString() {
    TypeSchema schema;
    schema.kind = SchemaKind::String;
    schema.typeName = "System.String";
    schema.library = SystemLibrary;
    schema.memberType = TypeInfo{BinaryType::String, PrimitiveType::None, {}, {}};
    return schema;
}

TypeSchema Schemas::MakeStringArray() {
    TypeSchema schema;
    schema.kind = SchemaKind::StringArray;
    schema.typeName = "System.String[]";
    schema.library = SystemLibrary;
    schema.memberType = TypeInfo{BinaryType::StringArray, PrimitiveType::None, {}, {}};
    schema.itemsArray = Keep(ArrayType{ArrayForm::SingleString, BinaryArrayType::Single,
                                       TypeInfo{BinaryType::String, PrimitiveType::None, {}, {}}});
    return schema;
}

TypeSchema Schemas::MakeEnum(std::string typeName) {
    TypeSchema schema;
    schema.kind = SchemaKind::Enum;
    schema.typeName = std::move(typeName);
    schema.library = AppLibrary;
    schema.memberType = TypeInfo{BinaryType::Class, PrimitiveType::None, schema.typeName, schema.library};
    // An enum travels as an object with one Int32 member. The name is read back from the schema
    // because the parameter was moved from above.
    schema.classInfo = Keep(ClassInfo{schema.typeName, schema.library, {MemberInfo{"value__", Primitive(PrimitiveType::Int32)}}, true});
    return schema;
}

TypeSchema Schemas::MakeRecord(std::string typeName, std::string library) {
    TypeSchema schema;
    schema.kind = SchemaKind::Record;
    schema.typeName = std::move(typeName);
    schema.library = std::move(library);
    // Tests schema.library, since the parameter is already moved from. The returned classInfo is
    // still null, and the writer refuses a node without a class record, so it has to be set before
    // a record can be written.
    schema.memberType = schema.library == SystemLibrary
                            ? SystemClass(schema.typeName)
                            : TypeInfo{BinaryType::Class, PrimitiveType::None, schema.typeName, schema.library};
    return schema;
}

TypeSchema Schemas::MakeList(const TypeSchema& element) {
    TypeSchema schema;
    schema.kind = SchemaKind::List;
    // The argument is qualified by its library while the list's own name is not: for Int32 it
    // reads List`1[[System.Int32, mscorlib, ...]].
    schema.typeName = "System.Collections.Generic.List`1[[" + element.QualifiedName() + "]]";
    schema.library = SystemLibrary;
    schema.memberType = SystemClass(schema.typeName);
    schema.element = &element;
    schema.itemsArray = Keep(ArrayTypeOf(element));
    schema.classInfo = Keep(ClassInfo{schema.typeName,
                                      {},
                                      {MemberInfo{"_items", ArrayOf(element)}, MemberInfo{"_size", Primitive(PrimitiveType::Int32)},
                                       MemberInfo{"_version", Primitive(PrimitiveType::Int32)}},
                                      true});
    return schema;
}

TypeSchema Schemas::MakeDictionary(const TypeSchema& key, const TypeSchema& value) {
    TypeSchema schema;
    schema.kind = SchemaKind::Dictionary;
    const std::string arguments = "[[" + key.QualifiedName() + "],[" + value.QualifiedName() + "]]";
    schema.typeName = "System.Collections.Generic.Dictionary`2" + arguments;
    schema.library = SystemLibrary;
    schema.memberType = SystemClass(schema.typeName);
    schema.key = &key;
    schema.value = &value;
    schema.comparerName = "System.Collections.Generic.GenericEqualityComparer`1[[" + key.QualifiedName() + "]]";
    const std::string pairName = "System.Collections.Generic.KeyValuePair`2" + arguments;
    // Members are declared with the memberType of key and value, so a string key is declared as
    // String and an Int32 value as a bare primitive.
    schema.pairClassInfo =
        Keep(ClassInfo{pairName, {}, {MemberInfo{"key", key.memberType}, MemberInfo{"value", value.memberType}}, true});
    schema.pairsArray = Keep(ArrayType{ArrayForm::BinaryArray, BinaryArrayType::Single, SystemClass(pairName)});
    const MemberInfo version{"Version", Primitive(PrimitiveType::Int32)};
    const MemberInfo comparer{"Comparer", SystemClass(schema.comparerName)};
    const MemberInfo hashSize{"HashSize", Primitive(PrimitiveType::Int32)};
    // Two class records share one name and differ in the last member. The writer refers back to
    // whichever it meets first and writes the other in full each time, so both must keep the same
    // order for the three common members.
    schema.emptyClassInfo = Keep(ClassInfo{schema.typeName, {}, {version, comparer, hashSize}, true});
    schema.classInfo = Keep(ClassInfo{schema.typeName, {}, {version, comparer, hashSize, MemberInfo{"KeyValuePairs", SystemClass(pairName + "[]")}}, true});
    return schema;
}

}  // namespace nrbf
