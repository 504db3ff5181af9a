/*
 * Decodes a binary stream of records into a Document of linked nodes. Run reads the header and
 * then loops: while the stack holds a frame, Step fills the next slot of the innermost open object
 * or array, otherwise a new top-level record is read. A record that opens an object registers its
 * id and pushes a frame instead of recursing, so its values are read by later steps. References
 * are noted as fixups and linked once the whole stream is read, because they may point forward.
 * The limits on nodes, values and depth are checked along the way, and a violation ends the read
 * with an exception.
 */
#include "nrbf/Reader.h"

#include <unordered_map>
#include <utility>

#include <fmt/format.h>
#include <utf8.h>

#include "nrbf/ByteReader.h"
#include "nrbf/ObjectTable.h"
#include "nrbf/SerializationError.h"

namespace nrbf {
namespace {

using Mask = std::uint32_t;

// One bit per record type, so a set of permitted records is a single integer. It works for type
// codes below 32, which ReadRecordType checks before it shifts.
constexpr Mask Bit(RecordType type) { return Mask{1} << static_cast<unsigned>(type); }

constexpr Mask kClassRecords = Bit(RecordType::ClassWithId) | Bit(RecordType::SystemClassWithMembers) |
                               Bit(RecordType::ClassWithMembers) |
                               Bit(RecordType::SystemClassWithMembersAndTypes) |
                               Bit(RecordType::ClassWithMembersAndTypes);
constexpr Mask kArrayRecords = Bit(RecordType::BinaryArray) | Bit(RecordType::ArraySinglePrimitive) |
                               Bit(RecordType::ArraySingleObject) | Bit(RecordType::ArraySingleString);
constexpr Mask kNullOrReference = Bit(RecordType::ObjectNull) | Bit(RecordType::MemberReference);
// One such record fills several consecutive slots, so AllowedFor adds these for array elements and
// not for members.
constexpr Mask kNullRuns = Bit(RecordType::ObjectNullMultiple256) | Bit(RecordType::ObjectNullMultiple);
// BinaryLibrary is absent here and in the other masks because ReadRecordType consumes those
// records itself.
constexpr Mask kTopLevel =
    kClassRecords | kArrayRecords | Bit(RecordType::BinaryObjectString) | Bit(RecordType::MessageEnd);

// Which records may hold a value of the declared type.
Mask AllowedFor(const TypeInfo& type, bool arrayElement) {
    // Any slot that is not primitive may be null or refer to an object defined elsewhere, whatever
    // its declared type.
    Mask mask = kNullOrReference;
    switch (type.binaryType) {
        case BinaryType::String: mask |= Bit(RecordType::BinaryObjectString); break;
        case BinaryType::Object:
            mask |= kClassRecords | kArrayRecords | Bit(RecordType::BinaryObjectString) |
                    Bit(RecordType::MemberPrimitiveTyped);
            break;
        case BinaryType::SystemClass:
        case BinaryType::Class: mask |= kClassRecords | kArrayRecords; break;
        case BinaryType::ObjectArray:
        case BinaryType::StringArray:
        case BinaryType::PrimitiveArray: mask |= kArrayRecords; break;
        // Step reads declared primitives as bare bytes and never asks for their mask.
        case BinaryType::Primitive: break;
    }
    if (arrayElement) mask |= kNullRuns;
    return mask;
}

// Accepts 1 to 16 except 4, so a byte outside that set is never cast to PrimitiveType.
bool IsValidPrimitive(std::uint8_t code) { return code >= 1 && code <= 16 && code != 4; }

// The least number of bytes one element can take, not always its exact size. MakeArray multiplies
// it by the length to refuse an array that the rest of the stream cannot hold: 1000 Int32 elements
// need 4000 bytes.
std::size_t PrimitiveSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
        case PrimitiveType::Char:     // at least one byte
        case PrimitiveType::Decimal:  // at least its length prefix
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        // The 64-bit types: Double, Int64, UInt64, TimeSpan and DateTime.
        default: return 8;
    }
}

bool IsAscii(const std::string& text) {
    // One pass without early exit, which the compiler turns into wide operations.
    unsigned char seen = 0;
    // ORing all bytes keeps a high bit that was set anywhere, so one byte of 0x80 or more lifts
    // the result to at least 0x80. An empty text counts as ASCII.
    for (const char c : text) seen |= static_cast<unsigned char>(c);
    return seen < 0x80;
}

std::string Repaired(std::string text) {
    // Most texts of a record are ASCII names and paths, valid without a closer look.
    if (IsAscii(text) || utf8::is_valid(text.begin(), text.end())) return text;
    // Malformed sequences become the replacement character and do not fail the read. Two names
    // that differ only in malformed bytes can therefore end up equal.
    std::string fixed;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(fixed));
    return fixed;
}

// Holds the state of one read. An instance serves a single Run, which consumes the input and moves
// the document out.
class StreamReader {
public:
    StreamReader(std::span<const std::uint8_t> bytes, const ReadLimits& limits) : in_(bytes), limits_(limits), objects_(bytes.size()) {}

    Document Run() {
        const std::int32_t rootId = ReadHeader();
        while (true) {
            // While a frame is open, the next bytes belong to its object or array, so no top-level
            // record may be read before the stack is empty.
            if (!stack_.empty()) {
                Step();
                continue;
            }
            const RecordType type = ReadRecordType(kTopLevel, "a top-level record");
            if (type == RecordType::MessageEnd) break;
            ReadObjectRecord(type, false);
        }
        if (in_.Remaining() != 0) {
            throw SerializationError(fmt::format("{} bytes follow the MessageEnd record", in_.Remaining()));
        }
        // Must come after the loop: only now is every id of the stream registered.
        ResolveReferences();
        Node* root = objects_.Find(rootId);
        if (root == nullptr) throw SerializationError(fmt::format("root object {} is never defined", rootId));
        doc_.root = root;
        // doc_ is a member, so a plain return would not move it.
        return std::move(doc_);
    }

private:
    // An object or array whose slots are still being read: next is the slot to fill, count the
    // number of slots, and pendingNulls what remains of a null run already read.
    struct Frame {
        Node* node;
        std::size_t next;
        std::size_t count;
        std::size_t pendingNulls;
    };
    // A slot that holds Null until ResolveReferences puts the node with this id there. It is kept
    // as node and index, so it does not depend on where the values vector has its storage.
    struct Fixup {
        Node* node;
        std::size_t index;
        std::int32_t id;
    };

    std::int32_t ReadHeader() {
        if (in_.Remaining() == 0) throw SerializationError("empty stream");
        if (in_.U8("the header") != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
            throw SerializationError("stream does not start with a SerializedStreamHeader record");
        }
        const std::int32_t rootId = in_.I32("the header");
        // Unused, but it has to be read to reach the version numbers behind it.
        in_.I32("the header");  // header id
        const std::int32_t major = in_.I32("the header");
        const std::int32_t minor = in_.I32("the header");
        if (major != 1 || minor != 0) throw SerializationError(fmt::format("unsupported stream version {}.{}", major, minor));
        return rootId;
    }

    // Library records may stand before any record, even in the middle of an object, so they are
    // stored and skipped until another type turns up. The result is always one of the allowed
    // types.
    RecordType ReadRecordType(Mask allowed, const char* where) {
        while (true) {
            const std::size_t at = in_.Offset();
            const std::uint8_t code = in_.U8("a record type");
            if (code == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
                ReadLibrary();
                continue;
            }
            // The range test comes first because shifting a 32-bit mask by 32 or more is
            // undefined.
            if (code >= 32 || (allowed & (Mask{1} << code)) == 0) {
                throw SerializationError(fmt::format("record type {} at offset {} is not allowed as {}", code, at, where));
            }
            return static_cast<RecordType>(code);
        }
    }

    void ReadLibrary() {
        const std::int32_t id = in_.I32("a BinaryLibrary record");
        std::string name = Repaired(in_.String("a library name"));
        // emplace keeps the first entry, and a repeated id is an error rather than a silent
        // rename.
        if (!libraries_.emplace(id, std::move(name)).second) {
            throw SerializationError(fmt::format("library id {} is defined twice", id));
        }
    }

    // Makes the node reachable for references. Ids may be negative, but 0 is refused and each id
    // can be taken once.
    void Register(Node& node, std::int32_t id) {
        if (id == 0) throw SerializationError("object id 0 is not allowed");
        if (!objects_.Add(id, &node)) throw SerializationError(fmt::format("object id {} is defined twice", id));
        node.id = id;
    }

    Node& NewNode(NodeKind kind) {
        if (doc_.NodeCount() >= limits_.maxNodes) {
            throw SerializationError(fmt::format("more than {} objects in one stream", limits_.maxNodes));
        }
        return doc_.NewNode(kind);
    }

    // Charges the slots of an object or array against one total for the stream, before memory is
    // reserved for them. elements_ never exceeds the limit, so the subtraction cannot wrap: with a
    // limit of 100 and 90 used, 20 more slots fail because only 10 are left.
    void Budget(std::uint64_t slots) {
        if (slots > limits_.maxArrayElements - elements_) {
            throw SerializationError(fmt::format("more than {} member and element values in one stream",
                                                 limits_.maxArrayElements));
        }
        elements_ += static_cast<std::size_t>(slots);
    }

    // Opens a node so that the following steps fill it. A node without slots gets no frame and
    // does not count towards the depth. push_back may move the stack's storage, so a Frame
    // reference held by the caller must not be used after this call.
    void Push(Node& node, std::size_t count) {
        if (count == 0) return;
        if (stack_.size() >= limits_.maxDepth) {
            throw SerializationError(fmt::format("records nested deeper than {}", limits_.maxDepth));
        }
        stack_.push_back(Frame{&node, 0, count, 0});
    }

    PrimitiveType ReadPrimitiveType() {
        const std::uint8_t code = in_.U8("a primitive type");
        if (!IsValidPrimitive(code)) {
            // The offset has already moved past the byte, so 1 is taken off to point at it.
            throw SerializationError(fmt::format("invalid primitive type {} at offset {}", code, in_.Offset() - 1));
        }
        return static_cast<PrimitiveType>(code);
    }

    BinaryType ReadBinaryType() {
        const std::uint8_t code = in_.U8("a member type");
        if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            throw SerializationError(fmt::format("invalid member type {} at offset {}", code, in_.Offset() - 1));
        }
        return static_cast<BinaryType>(code);
    }

    // Reads what follows a member type byte. String, Object, ObjectArray and StringArray have
    // nothing more, so consuming a byte for them would shift the rest of the stream.
    void ReadAdditionalInfo(TypeInfo& type) {
        switch (type.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: type.primitive = ReadPrimitiveType(); break;
            case BinaryType::SystemClass: type.className = Repaired(in_.String("a class name")); break;
            case BinaryType::Class: {
                type.className = Repaired(in_.String("a class name"));
                type.library = LibraryName(in_.I32("a library id"));
                break;
            }
            default: break;
        }
    }

    // The library must have been defined earlier in the stream; unlike object references, library
    // ids cannot point forward.
    const std::string& LibraryName(std::int32_t id) const {
        const auto found = libraries_.find(id);
        if (found == libraries_.end()) throw SerializationError(fmt::format("library id {} is not defined", id));
        return found->second;
    }

    // Returns the node as soon as it exists. Strings and primitive arrays are complete by then,
    // while objects and other arrays get their values from later steps. nested matters only to the
    // class records.
    Node* ReadObjectRecord(RecordType type, bool nested) {
        switch (type) {
            case RecordType::ClassWithId: return ReadClassWithId(nested);
            case RecordType::SystemClassWithMembers: return ReadClass(nested, false, false);
            case RecordType::ClassWithMembers: return ReadClass(nested, false, true);
            case RecordType::SystemClassWithMembersAndTypes: return ReadClass(nested, true, false);
            case RecordType::ClassWithMembersAndTypes: return ReadClass(nested, true, true);
            case RecordType::BinaryObjectString: {
                const std::int32_t id = in_.I32("a BinaryObjectString record");
                Node& node = NewNode(NodeKind::String);
                node.text = Repaired(in_.String("a string"));
                Register(node, id);
                return &node;
            }
            case RecordType::BinaryArray: return ReadBinaryArray();
            case RecordType::ArraySinglePrimitive: {
                const std::int32_t id = in_.I32("an ArraySinglePrimitive record");
                const std::int32_t length = in_.Count("array length");
                // The element type comes after the length in the stream, so it is read here, once
                // id and length are taken.
                ArrayType arrayType{ArrayForm::SinglePrimitive, BinaryArrayType::Single,
                                    TypeInfo{BinaryType::Primitive, ReadPrimitiveType(), {}, {}}};
                return MakeArray(id, std::move(arrayType), {length}, {});
            }
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: {
                const bool strings = type == RecordType::ArraySingleString;
                const std::int32_t id = in_.I32("an ArraySingle record");
                const std::int32_t length = in_.Count("array length");
                ArrayType arrayType{strings ? ArrayForm::SingleString : ArrayForm::SingleObject, BinaryArrayType::Single,
                                    TypeInfo{strings ? BinaryType::String : BinaryType::Object, PrimitiveType::None, {}, {}}};
                return MakeArray(id, std::move(arrayType), {length}, {});
            }
            default: throw SerializationError(fmt::format("record type {} cannot start an object", static_cast<int>(type)));
        }
    }

    // Reuses the names and types of an earlier class record. metadataId has to be the id of a
    // record that spelled its class out, since only ReadClass adds to metadata_.
    Node* ReadClassWithId(bool nested) {
        const std::int32_t id = in_.I32("a ClassWithId record");
        const std::int32_t metadataId = in_.I32("a ClassWithId record");
        const auto found = metadata_.find(metadataId);
        if (found == metadata_.end()) {
            throw SerializationError(fmt::format("ClassWithId {} refers to unknown class metadata {}", id, metadataId));
        }
        return StartObject(id, found->second, nested);
    }

    Node* ReadClass(bool nested, bool withTypes, bool withLibrary) {
        const std::int32_t id = in_.I32("a class record");
        ClassInfo info;
        info.name = Repaired(in_.String("a class name"));
        const std::int32_t count = in_.Count("member count");
        // Each name takes at least its length byte, so count bytes is the least that must follow.
        // Asking for them first keeps an absurd count from reaching the resize.
        in_.Need(static_cast<std::size_t>(count), "member names");
        info.members.resize(static_cast<std::size_t>(count));
        for (auto& member : info.members) member.name = Repaired(in_.String("a member name"));
        info.hasMemberTypes = withTypes;
        if (withTypes) {
            // All type bytes come first and then all the additional infos, so the two loops cannot
            // be merged.
            for (auto& member : info.members) member.type.binaryType = ReadBinaryType();
            for (auto& member : info.members) ReadAdditionalInfo(member.type);
        }
        if (withLibrary) info.library = LibraryName(in_.I32("a library id"));
        // The document owns the class record; metadata_ and each node of the class keep just this
        // pointer.
        const ClassInfo* stored = doc_.AddClass(std::move(info));
        if (!metadata_.emplace(id, stored).second) {
            throw SerializationError(fmt::format("class metadata id {} is defined twice", id));
        }
        return StartObject(id, stored, nested);
    }

    // Creates the node with all its slots present, so Step can assign members by index. The budget
    // is charged before the resize allocates anything.
    Node* StartObject(std::int32_t id, const ClassInfo* info, bool nested) {
        Budget(info->members.size());
        Node& node = NewNode(NodeKind::Object);
        node.classInfo = info;
        // Position alone decides: a class record found inside a member or element slot is taken as
        // an inline value type, one at top level is not.
        node.valueType = nested;
        node.values.resize(info->members.size());
        Register(node, id);
        Push(node, node.values.size());
        return &node;
    }

    Node* ReadBinaryArray() {
        const std::int32_t id = in_.I32("a BinaryArray record");
        const std::uint8_t shape = in_.U8("a BinaryArray record");
        if (shape > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset)) {
            throw SerializationError(fmt::format("invalid array type {}", shape));
        }
        const auto arrayType = static_cast<BinaryArrayType>(shape);
        const std::int32_t rank = in_.Count("array rank");
        if (rank < 1 || rank > 32) throw SerializationError(fmt::format("invalid array rank {}", rank));
        std::vector<std::int32_t> lengths(static_cast<std::size_t>(rank));
        for (auto& length : lengths) length = in_.Count("array length");
        std::vector<std::int32_t> lowerBounds;
        // Only the three offset shapes carry lower bounds, one per dimension; for the others the
        // element type follows the lengths directly.
        if (arrayType == BinaryArrayType::SingleOffset || arrayType == BinaryArrayType::JaggedOffset ||
            arrayType == BinaryArrayType::RectangularOffset) {
            lowerBounds.resize(static_cast<std::size_t>(rank));
            for (auto& bound : lowerBounds) bound = in_.I32("array lower bound");
        }
        ArrayType type{ArrayForm::BinaryArray, arrayType, {}};
        type.element.binaryType = ReadBinaryType();
        ReadAdditionalInfo(type.element);
        return MakeArray(id, std::move(type), std::move(lengths), std::move(lowerBounds));
    }

    Node* MakeArray(std::int32_t id, ArrayType type, std::vector<std::int32_t> lengths,
                    std::vector<std::int32_t> lowerBounds) {
        // Lengths 3 and 4 give 12 elements, and a single zero length gives none. The loop stops
        // once the product passes the limit, before further lengths could make it wrap, and Budget
        // then throws.
        std::uint64_t total = 1;
        for (const std::int32_t length : lengths) {
            total *= static_cast<std::uint64_t>(length);
            if (total > limits_.maxArrayElements) break;
        }
        Budget(total);
        Node& node = NewNode(NodeKind::Array);
        node.arrayType = doc_.AddArrayType(std::move(type));
        node.lengths = std::move(lengths);
        node.lowerBounds = std::move(lowerBounds);
        Register(node, id);
        const TypeInfo& element = node.arrayType->element;
        if (element.binaryType == BinaryType::Primitive) {
            // Checked before reserve, so a short stream cannot claim a large block of memory.
            in_.Need(static_cast<std::size_t>(total) * PrimitiveSize(element.primitive), "primitive array elements");
            node.values.reserve(static_cast<std::size_t>(total));
            // Elements of a primitive array have no record headers, so they are read here in one
            // go and the array needs no frame.
            for (std::uint64_t i = 0; i < total; ++i) node.values.push_back(ReadPrimitive(element.primitive));
        } else {
            // The bytes left give no bound here, because one short null run can stand for many
            // elements; Budget is what limits this reservation.
            node.values.reserve(static_cast<std::size_t>(total));
            Push(node, static_cast<std::size_t>(total));
        }
        return &node;
    }

    // The return type selects the alternative stored in Value, and GraphReader::Primitive later
    // asks for exactly that type. An Int16 is therefore not accepted where an Int32 is expected.
    Value ReadPrimitive(PrimitiveType type) {
        switch (type) {
            case PrimitiveType::Boolean: return in_.U8("a Boolean") != 0;
            case PrimitiveType::Byte: return in_.U8("a Byte");
            // The cast restores the sign: 0xFF becomes -1.
            case PrimitiveType::SByte: return static_cast<std::int8_t>(in_.U8("an SByte"));
            case PrimitiveType::Char: return ReadChar();
            // Kept as the text found in the stream, with no check that it is a number.
            case PrimitiveType::Decimal: return Decimal{Repaired(in_.String("a Decimal"))};
            case PrimitiveType::Double: return in_.Fixed<double>("a Double");
            case PrimitiveType::Int16: return in_.Fixed<std::int16_t>("an Int16");
            case PrimitiveType::Int32: return in_.Fixed<std::int32_t>("an Int32");
            case PrimitiveType::Int64: return in_.Fixed<std::int64_t>("an Int64");
            case PrimitiveType::Single: return in_.Fixed<float>("a Single");
            case PrimitiveType::TimeSpan: return TimeSpan{in_.Fixed<std::int64_t>("a TimeSpan")};
            case PrimitiveType::DateTime: return DateTime{in_.Fixed<std::uint64_t>("a DateTime")};
            case PrimitiveType::UInt16: return in_.Fixed<std::uint16_t>("a UInt16");
            case PrimitiveType::UInt32: return in_.Fixed<std::uint32_t>("a UInt32");
            case PrimitiveType::UInt64: return in_.Fixed<std::uint64_t>("a UInt64");
            case PrimitiveType::None: break;
        }
        throw SerializationError("invalid primitive type");
    }

    // A Char is one UTF-8 encoded character.
    char32_t ReadChar() {
        const std::uint8_t first = in_.U8("a Char");
        // The leading bits of the first byte tell how many bytes follow: 110 means one, 1110 two,
        // 11110 three. A continuation byte cannot come first and gives -1.
        const int extra = first < 0x80 ? 0 : (first & 0xE0) == 0xC0 ? 1 : (first & 0xF0) == 0xE0 ? 2 : (first & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0) throw SerializationError(fmt::format("invalid UTF-8 Char at offset {}", in_.Offset() - 1));
        // The mask strips the length bits and each further byte adds six. For E2 82 AC extra is 2
        // and the mask 0x0F: 0x2 grows to 0x82 and then to 0x20AC, the euro sign.
        char32_t code = extra == 0 ? first : first & (0x3F >> extra);
        for (int i = 0; i < extra; ++i) {
            const std::uint8_t next = in_.U8("a Char");
            if ((next & 0xC0) != 0x80) throw SerializationError(fmt::format("invalid UTF-8 Char at offset {}", in_.Offset() - 1));
            code = (code << 6) | (next & 0x3F);
        }
        return code;
    }

    // Fills one slot of the innermost frame, or removes that frame when it is full. A nested
    // object pushes its own frame on top, so it is finished before the outer one goes on.
    void Step() {
        Frame& frame = stack_.back();
        if (frame.next == frame.count) {
            stack_.pop_back();
            return;
        }
        Node* node = frame.node;
        // Advanced before the value is read, so the outer frame continues at the following slot
        // once a nested record is done.
        const std::size_t index = frame.next++;
        if (frame.pendingNulls > 0) {
            --frame.pendingNulls;
            Store(*node, index, Null{});
            return;
        }
        const bool isArray = node->kind == NodeKind::Array;
        const TypeInfo& type = isArray ? node->arrayType->element : node->classInfo->members[index].type;
        // A declared primitive has no record type byte; its value starts right here.
        if (type.binaryType == BinaryType::Primitive) {
            Store(*node, index, ReadPrimitive(type.primitive));
            return;
        }
        const RecordType record = ReadRecordType(AllowedFor(type, isArray), isArray ? "an array element" : "a member value");
        switch (record) {
            case RecordType::ObjectNull: Store(*node, index, Null{}); return;
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                const std::size_t run = record == RecordType::ObjectNullMultiple256
                                            ? in_.U8("a null run")
                                            : static_cast<std::size_t>(in_.Count("a null run"));
                // index is the current slot and belongs to the run: with 10 elements and index 7,
                // a run of 3 just fits and 4 throws. A run of 0 would leave this slot without a
                // value.
                if (run == 0 || run > frame.count - index) {
                    throw SerializationError(fmt::format("null run of {} does not fit the {} elements left", run, frame.count - index));
                }
                // The current slot takes the first null and later steps take the rest without
                // reading: a run of 5 leaves 4 pending.
                frame.pendingNulls = run - 1;
                Store(*node, index, Null{});
                return;
            }
            case RecordType::MemberReference: {
                const std::int32_t id = in_.I32("a MemberReference record");
                // The placeholder keeps array positions right, since elements are appended and the
                // next one must land at index + 1.
                Store(*node, index, Null{});
                fixups_.push_back(Fixup{node, index, id});
                return;
            }
            // Allowed only in slots declared as Object, where the value has to bring its own type
            // byte.
            case RecordType::MemberPrimitiveTyped: {
                const PrimitiveType primitive = ReadPrimitiveType();
                Store(*node, index, ReadPrimitive(primitive));
                return;
            }
            default: {
                // Reserve the slot first: the nested record may push a frame and move `frame`.
                Store(*node, index, Null{});
                Node* child = ReadObjectRecord(record, true);
                // The child may still be empty at this point; the slot needs just its address, and
                // the frame on top of the stack fills it next.
                node->values[index] = child;
                return;
            }
        }
    }

    // Object slots exist from the start and are assigned by index. Array slots are appended and
    // index is ignored, so elements have to be stored strictly in order, each exactly once.
    static void Store(Node& node, std::size_t index, Value value) {
        if (node.kind == NodeKind::Array) {
            node.values.push_back(std::move(value));
        } else {
            node.values[index] = std::move(value);
        }
    }

    // Writes the real node over each Null placeholder. Equal ids yield the same pointer, which is
    // how shared objects and cycles arise in the graph.
    void ResolveReferences() {
        for (const Fixup& fixup : fixups_) {
            Node* found = objects_.Find(fixup.id);
            if (found == nullptr) {
                throw SerializationError(fmt::format("reference to object {} that the stream never defines", fixup.id));
            }
            fixup.node->values[fixup.index] = found;
        }
    }

    ByteReader in_;
    ReadLimits limits_;
    Document doc_;
    std::unordered_map<std::int32_t, std::string> libraries_;
    ObjectTable objects_;
    // Keyed by the object id of the record that spelled the class out.
    std::unordered_map<std::int32_t, const ClassInfo*> metadata_;
    std::vector<Fixup> fixups_;
    std::vector<Frame> stack_;
    // Member and element slots charged so far, across the whole stream.
    std::size_t elements_ = 0;
};

}  // namespace

// Each call has its own StreamReader, so ids, libraries and the used budget do not carry over from
// one stream to the next.
Document Reader::Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
    return StreamReader(bytes, limits).Run();
}

}  // namespace nrbf
