/*
 * Turns a graph of nodes into one binary stream, breadth first. Run numbers the root and queues
 * it; writing a node's values numbers the objects and arrays it refers to, leaves a reference in
 * place and queues each on first sight, so shared nodes are written once and cycles end. Strings
 * and value types are written in place instead. Objects, value types and libraries draw on one id
 * counter, so the order of lookups decides the ids. Library records must come before the class or
 * array record that names them, and later objects of a class refer back to its first class record.
 */
#include "nrbf/Writer.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <string_view>
#include <unordered_map>

#include <fmt/format.h>

#include "nrbf/SerializationError.h"

namespace nrbf {
namespace {

class StreamWriter {
public:
    std::vector<std::uint8_t> Run(const Node& root) {
        // Strings and value types are written inside the record that holds them, so neither can
        // stand as a top-level record.
        if (root.kind == NodeKind::String || root.valueType) {
            throw SerializationError("the root must be a class object or an array");
        }
        out_.reserve(4096);
        bool isNew = false;
        const std::int32_t rootId = Lookup(&root, isNew);
        Byte(RecordType::SerializedStreamHeader);
        I32(rootId);
        I32(-1);
        I32(1);
        I32(0);
        // The root already has its id from Lookup, so a reference back to it from deeper in the
        // graph finds that id and does not queue it again.
        queue_.emplace_back(&root, rootId);
        while (!queue_.empty()) {
            // Copies the pair, because pop_front destroys the element.
            const auto [node, id] = queue_.front();
            queue_.pop_front();
            if (node->kind == NodeKind::Array) {
                WriteArray(*node, id);
            } else {
                WriteObject(*node, id);
            }
        }
        Byte(RecordType::MessageEnd);
        return std::move(out_);
    }

private:
    struct Metadata {
        std::int32_t objectId;
        const ClassInfo* info;
    };
    // What an object of one class record needs, settled by the first object written with it
    // so that later ones skip the lookups by name.
    struct ClassPlan {
        // Unknown until the first object of this ClassInfo is written; then Reference if a short
        // back reference is enough, or Full if the class record has to be repeated.
        enum class Record { Unknown, Reference, Full };
        bool librariesWritten = false;
        Record record = Record::Unknown;
        // The object that carried the class record, as a ClassWithId record names it. It is
        // negative when that object was a value type.
        std::int32_t metadataId = 0;
    };

    // The platform's id generator: every lookup but a repeat of the one before takes a number.
    std::int32_t Lookup(const Node* key, bool& isNew) {
        // A repeat costs no number, while a lookup of an older node uses one up. With the root as
        // 1, A as 2 and B as 3, asking for A again returns 2 but spends 4, so the next new node
        // gets 5.
        if (key == previous_) {
            isNew = false;
            return previousId_;
        }
        std::int32_t& id = IdSlot(key, isNew);
        if (isNew) id = currentId_;
        ++currentId_;
        previous_ = key;
        previousId_ = id;
        return id;
    }

    // The id kept for a node. Nodes of one document are numbered, so a table indexed by that
    // number holds the ids; a node that finds its place taken (one of another document) goes
    // to the map.
    std::int32_t& IdSlot(const Node* node, bool& isNew) {
        if (node->index >= idsByIndex_.size()) {
            // Grows to at least double, so rising indexes do not resize on each node. New slots
            // have a null owner, which marks them free. Resizing moves the slots, so the returned
            // reference must be used before the next call.
            idsByIndex_.resize(std::max<std::size_t>(node->index + 1, idsByIndex_.size() * 2));
        }
        auto& [owner, id] = idsByIndex_[node->index];
        isNew = owner != node;
        if (owner == nullptr) owner = node;
        if (owner == node) return id;
        // The slot belongs to another node with the same index. The 0 is a placeholder that Lookup
        // overwrites when isNew is set.
        const auto [it, inserted] = otherIds_.try_emplace(node, 0);
        isNew = inserted;
        return it->second;
    }

    // Value types are never referred to as values, so their id is not kept; it is negated but
    // still spends a number. With the counter at 5 this returns -5 and the next object gets 6.
    // previous_ is left alone.
    std::int32_t ValueTypeId() { return -(currentId_++); }

    void Byte(std::uint8_t value) { out_.push_back(value); }
    void Byte(RecordType type) { out_.push_back(static_cast<std::uint8_t>(type)); }
    template <class T>
    void Raw(T value) {
        // Appends exactly sizeof(T) bytes in host order, so the type passed in decides the width
        // on the wire, and the little-endian format relies on a little-endian host.
        const std::size_t at = out_.size();
        out_.resize(at + sizeof(T));
        std::memcpy(out_.data() + at, &value, sizeof(T));
    }
    void I32(std::int32_t value) { Raw(value); }
    void String(std::string_view text) {
        if (text.size() > 0x7FFFFFFF) throw SerializationError("string longer than 2 GiB");
        // The prefix counts bytes, not characters, in groups of seven bits, lowest first, with the
        // high bit set while more follow. A length of 300 gives 0xAC 0x02; the loop runs at least
        // once, so an empty string still writes a 0.
        auto length = static_cast<std::uint32_t>(text.size());
        do {
            std::uint8_t byte = length & 0x7F;
            length >>= 7;
            if (length != 0) byte |= 0x80;
            out_.push_back(byte);
        } while (length != 0);
        out_.insert(out_.end(), text.begin(), text.end());
    }

    void EnsureLibrary(const std::string& library) {
        if (library.empty() || libraries_.contains(library)) return;
        const std::int32_t id = currentId_++;
        libraries_.emplace(library, id);
        // A library counts as a lookup of its own. No node has the address of this map, so the
        // next lookup takes a number even if it asks for the node seen just before.
        previous_ = &libraries_;
        previousId_ = id;
        Byte(RecordType::BinaryLibrary);
        I32(id);
        String(library);
    }

    // Throws std::out_of_range for a library that has no record yet, so EnsureLibrary must have
    // run first.
    std::int32_t LibraryId(const std::string& library) const { return libraries_.at(library); }

    void EnsureLibraries(const TypeInfo& type) {
        if (type.binaryType == BinaryType::Class) EnsureLibrary(type.library);
    }

    // Writes what follows the binary type byte, which the caller has already written. The
    // remaining types are complete in that byte and add nothing.
    void WriteTypeInfo(const TypeInfo& type) {
        switch (type.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: Byte(static_cast<std::uint8_t>(type.primitive)); break;
            case BinaryType::SystemClass: String(type.className); break;
            case BinaryType::Class:
                String(type.className);
                I32(LibraryId(type.library));
                break;
            default: break;
        }
    }

    void WriteObject(const Node& node, std::int32_t id) {
        const ClassInfo* info = node.classInfo;
        // Values are matched to members by position alone, so a count that differs would shift the
        // rest of the stream.
        if (info == nullptr || node.values.size() != info->members.size()) {
            throw SerializationError(fmt::format("object of class '{}' does not match its class record", node.ClassName()));
        }
        ClassPlan& plan = plans_[info];
        // Library records have to go out before the first byte of the class record, which contains
        // their ids. They cannot be inserted once that record has begun.
        if (!plan.librariesWritten) {
            EnsureLibrary(info->library);
            for (const auto& member : info->members) EnsureLibraries(member.type);
            plan.librariesWritten = true;
        }
        if (plan.record == ClassPlan::Record::Unknown) {
            const auto known = metadata_.find(info->name);
            if (known == metadata_.end()) {
                // Registered before the values are written, because a value type among them may
                // lead to this class name again and must then find the record.
                metadata_.emplace(info->name, Metadata{id, info});
                plan.record = ClassPlan::Record::Reference;
                plan.metadataId = id;
                WriteClassRecord(*info, id);
                WriteValues(node, *info);
                return;
            }
            // Only the first class record of a name is referred to; another member list is
            // written in full every time.
            const bool same = known->second.info == info || known->second.info->members == info->members;
            plan.record = same ? ClassPlan::Record::Reference : ClassPlan::Record::Full;
            plan.metadataId = known->second.objectId;
        }
        if (plan.record == ClassPlan::Record::Reference) {
            Byte(RecordType::ClassWithId);
            I32(id);
            I32(plan.metadataId);
        } else {
            WriteClassRecord(*info, id);
        }
        WriteValues(node, *info);
    }

    void WriteValues(const Node& node, const ClassInfo& info) {
        for (std::size_t i = 0; i < info.members.size(); ++i) {
            WriteValue(info.members[i].type, node.values[i], info.members[i].name);
        }
    }

    // Names, type bytes and type details go out as three separate runs rather than member by
    // member, and the library id comes last. The ids it needs must already exist, which
    // WriteObject sees to.
    void WriteClassRecord(const ClassInfo& info, std::int32_t id) {
        const bool system = info.library.empty();
        if (info.hasMemberTypes) {
            Byte(system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
        } else {
            Byte(system ? RecordType::SystemClassWithMembers : RecordType::ClassWithMembers);
        }
        I32(id);
        String(info.name);
        I32(static_cast<std::int32_t>(info.members.size()));
        for (const auto& member : info.members) String(member.name);
        if (info.hasMemberTypes) {
            for (const auto& member : info.members) Byte(static_cast<std::uint8_t>(member.type.binaryType));
            for (const auto& member : info.members) WriteTypeInfo(member.type);
        }
        if (!system) I32(LibraryId(info.library));
    }

    void WriteValue(const TypeInfo& type, const Value& value, std::string_view where) {
        // A declared primitive is written as bare bytes with no record type, since the reader
        // knows its type from the class or array record. A null here is refused by WritePrimitive.
        if (type.binaryType == BinaryType::Primitive) {
            WritePrimitive(type.primitive, value, where);
            return;
        }
        if (IsNull(value)) {
            Byte(RecordType::ObjectNull);
            return;
        }
        const Node* node = AsNode(value);
        if (node == nullptr) {
            // A primitive may stand in for an object just where the member is declared as Object;
            // there it has to name its own type, because the declaration does not.
            if (type.binaryType != BinaryType::Object) {
                throw SerializationError(fmt::format("'{}' holds a primitive where an object is declared", where));
            }
            Byte(RecordType::MemberPrimitiveTyped);
            const PrimitiveType primitive = PrimitiveOf(value);
            Byte(static_cast<std::uint8_t>(primitive));
            WritePrimitive(primitive, value, where);
            return;
        }
        // A string is written in full where it first appears and by id afterwards. Sharing goes by
        // node, so two nodes with equal text are both written out.
        if (node->kind == NodeKind::String) {
            bool isNew = false;
            const std::int32_t id = Lookup(node, isNew);
            if (isNew) {
                Byte(RecordType::BinaryObjectString);
                I32(id);
                String(node->text);
            } else {
                Byte(RecordType::MemberReference);
                I32(id);
            }
            return;
        }
        // Written in place and by recursion, so a value type reached through two members is
        // written twice.
        if (node->valueType) {
            WriteObject(*node, ValueTypeId());
            return;
        }
        bool isNew = false;
        const std::int32_t id = Lookup(node, isNew);
        // The reference may point forward to a record that is still to come. Queuing on first
        // sight alone is what keeps each object to one record and ends cycles.
        if (isNew) queue_.emplace_back(node, id);
        Byte(RecordType::MemberReference);
        I32(id);
    }

    void WriteArray(const Node& node, std::int32_t id) {
        const ArrayType* type = node.arrayType;
        std::uint64_t total = 1;
        // Elements are stored flat, so lengths of 2 and 3 need six values. A length of 0 gives a
        // total of 0 and matches an empty list of values.
        for (const std::int32_t length : node.lengths) total *= static_cast<std::uint64_t>(length);
        if (type == nullptr || node.lengths.empty() || total != node.values.size()) {
            throw SerializationError("array does not match its declared lengths");
        }
        const auto length = static_cast<std::int32_t>(total);
        // The three single forms imply one dimension and need no class name. BinaryArray spells
        // out the rank, each length, any lower bounds and the element type.
        switch (type->form) {
            case ArrayForm::SinglePrimitive:
                Byte(RecordType::ArraySinglePrimitive);
                I32(id);
                I32(length);
                Byte(static_cast<std::uint8_t>(type->element.primitive));
                break;
            case ArrayForm::SingleObject:
                Byte(RecordType::ArraySingleObject);
                I32(id);
                I32(length);
                break;
            case ArrayForm::SingleString:
                Byte(RecordType::ArraySingleString);
                I32(id);
                I32(length);
                break;
            case ArrayForm::BinaryArray:
                // Has to come before the record type byte, since WriteTypeInfo looks the library
                // id up in the middle of the array header.
                EnsureLibraries(type->element);
                Byte(RecordType::BinaryArray);
                I32(id);
                Byte(static_cast<std::uint8_t>(type->arrayType));
                I32(static_cast<std::int32_t>(node.lengths.size()));
                for (const std::int32_t each : node.lengths) I32(each);
                for (const std::int32_t bound : node.lowerBounds) I32(bound);
                Byte(static_cast<std::uint8_t>(type->element.binaryType));
                WriteTypeInfo(type->element);
                break;
        }
        WriteElements(type->element, node.values);
    }

    void WriteElements(const TypeInfo& element, const std::vector<Value>& values) {
        for (std::size_t i = 0; i < values.size();) {
            // Consecutive nulls are folded into one record, so null, null, null becomes
            // ObjectNullMultiple256 with a count of 3. The count is a byte up to 255 and an Int32
            // from 256 on. Primitive elements skip this and a null among them throws.
            if (element.binaryType != BinaryType::Primitive && IsNull(values[i])) {
                std::size_t run = 1;
                while (i + run < values.size() && IsNull(values[i + run])) ++run;
                if (run == 1) {
                    Byte(RecordType::ObjectNull);
                } else if (run < 256) {
                    Byte(RecordType::ObjectNullMultiple256);
                    Byte(static_cast<std::uint8_t>(run));
                } else {
                    Byte(RecordType::ObjectNullMultiple);
                    I32(static_cast<std::int32_t>(run));
                }
                i += run;
                continue;
            }
            WriteValue(element, values[i], "an array element");
            ++i;
        }
    }

    // Maps the exact alternative held, without conversion. Null and Node* give None, which is how
    // WritePrimitive detects a value that is no primitive.
    static PrimitiveType PrimitiveOf(const Value& value) {
        return std::visit(
            [](const auto& v) -> PrimitiveType {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>) return PrimitiveType::Boolean;
                else if constexpr (std::is_same_v<T, std::uint8_t>) return PrimitiveType::Byte;
                else if constexpr (std::is_same_v<T, std::int8_t>) return PrimitiveType::SByte;
                else if constexpr (std::is_same_v<T, char32_t>) return PrimitiveType::Char;
                else if constexpr (std::is_same_v<T, std::int16_t>) return PrimitiveType::Int16;
                else if constexpr (std::is_same_v<T, std::uint16_t>) return PrimitiveType::UInt16;
                else if constexpr (std::is_same_v<T, std::int32_t>) return PrimitiveType::Int32;
                else if constexpr (std::is_same_v<T, std::uint32_t>) return PrimitiveType::UInt32;
                else if constexpr (std::is_same_v<T, std::int64_t>) return PrimitiveType::Int64;
                else if constexpr (std::is_same_v<T, std::uint64_t>) return PrimitiveType::UInt64;
                else if constexpr (std::is_same_v<T, float>) return PrimitiveType::Single;
                else if constexpr (std::is_same_v<T, double>) return PrimitiveType::Double;
                else if constexpr (std::is_same_v<T, Decimal>) return PrimitiveType::Decimal;
                else if constexpr (std::is_same_v<T, TimeSpan>) return PrimitiveType::TimeSpan;
                else if constexpr (std::is_same_v<T, DateTime>) return PrimitiveType::DateTime;
                else return PrimitiveType::None;
            },
            value);
    }

    // Writes one code point as UTF-8 without a length, one to four bytes. U+20AC takes the third
    // branch and becomes E2 82 AC.
    void WriteChar(char32_t code) {
        if (code < 0x80) {
            Byte(static_cast<std::uint8_t>(code));
        } else if (code < 0x800) {
            Byte(static_cast<std::uint8_t>(0xC0 | (code >> 6)));
            Byte(static_cast<std::uint8_t>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            Byte(static_cast<std::uint8_t>(0xE0 | (code >> 12)));
            Byte(static_cast<std::uint8_t>(0x80 | ((code >> 6) & 0x3F)));
            Byte(static_cast<std::uint8_t>(0x80 | (code & 0x3F)));
        } else {
            Byte(static_cast<std::uint8_t>(0xF0 | (code >> 18)));
            Byte(static_cast<std::uint8_t>(0x80 | ((code >> 12) & 0x3F)));
            Byte(static_cast<std::uint8_t>(0x80 | ((code >> 6) & 0x3F)));
            Byte(static_cast<std::uint8_t>(0x80 | (code & 0x3F)));
        }
    }

    void WritePrimitive(PrimitiveType type, const Value& value, std::string_view where) {
        // The types must match exactly: an Int32 in an Int64 member throws rather than being
        // widened, because writing four bytes where eight are declared would misplace all that
        // follows.
        if (PrimitiveOf(value) != type) {
            throw SerializationError(fmt::format("'{}' does not hold a value of its declared primitive type {}", where,
                                                 static_cast<int>(type)));
        }
        std::visit(
            [this](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // The order of the tests matters: bool and char32_t are arithmetic types too, and
                // the last branch would write a char as four raw bytes instead of UTF-8.
                if constexpr (std::is_same_v<T, bool>) Byte(static_cast<std::uint8_t>(v ? 1 : 0));
                else if constexpr (std::is_same_v<T, char32_t>) WriteChar(v);
                else if constexpr (std::is_same_v<T, Decimal>) String(v.Text());
                else if constexpr (std::is_same_v<T, TimeSpan>) Raw(v.ticks);
                else if constexpr (std::is_same_v<T, DateTime>) Raw(v.raw);
                else if constexpr (std::is_arithmetic_v<T>) Raw(v);
            },
            value);
    }

    std::vector<std::uint8_t> out_;
    // The next free number, shared by objects, value types and libraries.
    std::int32_t currentId_ = 1;
    // The key of the latest lookup, either a node or the address of libraries_, hence the untyped
    // pointer.
    const void* previous_ = nullptr;
    std::int32_t previousId_ = 0;
    // Slot i holds the node with index i that claimed it first, and its id.
    std::vector<std::pair<const Node*, std::int32_t>> idsByIndex_;
    std::unordered_map<const Node*, std::int32_t> otherIds_;
    std::unordered_map<std::string, std::int32_t> libraries_;
    // The keys view the names inside ClassInfo objects, which must therefore outlive the run.
    std::unordered_map<std::string_view, Metadata> metadata_;
    // Keyed by address, so two class records with one name each get their own plan.
    std::unordered_map<const ClassInfo*, ClassPlan> plans_;
    std::deque<std::pair<const Node*, std::int32_t>> queue_;
};

}  // namespace

// Each call starts a fresh writer, so ids begin at 1 and nothing carries over from an earlier
// stream, even after a throw.
std::vector<std::uint8_t> Writer::Write(const Node& root) { return StreamWriter().Run(root); }

}  // namespace nrbf
