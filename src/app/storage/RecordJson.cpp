/*
 * Converts record graphs to JSON and back, in two separate halves. Printing walks the graph twice:
 * the first pass counts how often each object is reached, and the second prints, tagging the
 * objects reached more than once. Reading is led by the schema rather than by the JSON: a value is
 * converted to the kind its schema asks for, objects are made by one builder, and a table of $id
 * numbers resolves later references. Both halves share the rule for member names and the depth
 * limit, and report what does not fit as RecordJsonError.
 */
#include "app/storage/RecordJson.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <string_view>
#include <unordered_map>

#include <fmt/format.h>

#include "app/storage/JsonLayout.h"
#include "app/storage/JsonText.h"
#include "nrbf/GraphBuilder.h"
#include "nrbf/HashHelpers.h"

namespace app {

namespace {

using nrbf::Node;
using nrbf::NodeKind;
using nrbf::Value;

// Cut off before the type arguments, so one prefix matches the collection whatever it holds.
constexpr std::string_view ListPrefix = "System.Collections.Generic.List`1[[";
constexpr std::string_view DictionaryPrefix = "System.Collections.Generic.Dictionary`2[[";

bool IsList(const Node& node) {
    return node.kind == NodeKind::Object && node.ClassName().starts_with(ListPrefix);
}

bool IsDictionary(const Node& node) {
    return node.kind == NodeKind::Object && node.ClassName().starts_with(DictionaryPrefix);
}

// An enum is recognised by its shape: an inline value type whose single field is named value__.
bool IsEnum(const Node& node) {
    return node.kind == NodeKind::Object && node.valueType && node.classInfo->members.size() == 1 &&
           node.classInfo->members[0].name == "value__";
}

// Strings and value types print by value; everything else is an object that may be shared.
bool HasIdentity(const Node* node) {
    return node != nullptr && node->kind != NodeKind::String && !node->valueType;
}

// A property's storage is printed under the property's name.
std::string DisplayName(const std::string& member) {
    constexpr std::string_view suffix = ">k__BackingField";
    // The size test demands at least one character between the brackets. "<Score>k__BackingField"
    // has 22 characters, 16 of them suffix, so 5 are taken from index 1: "Score".
    if (member.size() > suffix.size() + 1 && member.front() == '<' && member.ends_with(suffix))
        return member.substr(1, member.size() - 1 - suffix.size());
    return member;
}

// Throws both when the member is absent and when it holds another type, so callers can use the
// result without checks.
std::int32_t Int32Member(const Node& node, std::string_view name) {
    const Value* value = node.Member(name);
    if (value == nullptr || !std::holds_alternative<std::int32_t>(*value))
        throw RecordJsonError(fmt::format("{} has no Int32 member {}", node.ClassName(), name));
    return std::get<std::int32_t>(*value);
}

// The items of a list: the first _size slots of its _items array.
std::vector<Value> ListItems(const Node& list) {
    const Value* items = list.Member("_items");
    std::int32_t size = Int32Member(list, "_size");
    const Node* array = items ? nrbf::AsNode(*items) : nullptr;
    if (array == nullptr || array->kind != NodeKind::Array)
        throw RecordJsonError(fmt::format("{} has no _items array", list.ClassName()));
    // The sign is tested before the cast, which would turn a negative size into a huge one. Slots
    // from _size up are spare capacity and are left out: a list of 5 in an array of 8 gives 5
    // items.
    if (size < 0 || static_cast<std::size_t>(size) > array->values.size())
        throw RecordJsonError(fmt::format("list _size {} exceeds its capacity {}", size, array->values.size()));
    return {array->values.begin(), array->values.begin() + size};
}

// The [key, value] pairs of a dictionary, in stream (insertion) order.
std::vector<std::pair<Value, Value>> DictionaryPairs(const Node& dictionary) {
    std::vector<std::pair<Value, Value>> pairs;
    // A missing or null KeyValuePairs member means an empty dictionary, not an error.
    const Value* kvp = dictionary.Member("KeyValuePairs");
    if (kvp == nullptr || nrbf::IsNull(*kvp))
        return pairs;
    const Node* array = nrbf::AsNode(*kvp);
    if (array == nullptr || array->kind != NodeKind::Array)
        throw RecordJsonError("dictionary KeyValuePairs is not an array");
    for (const Value& element : array->values) {
        const Node* pair = nrbf::AsNode(element);
        const Value* key = pair ? pair->Member("key") : nullptr;
        const Value* value = pair ? pair->Member("value") : nullptr;
        if (key == nullptr || value == nullptr)
            throw RecordJsonError("dictionary entry without key and value");
        pairs.emplace_back(*key, *value);
    }
    return pairs;
}

// The values a node refers to, in the order the printer visits them.
std::vector<Value> Children(const Node& node) {
    // The counting pass relies on this to reach every object that Print will visit, since Print
    // looks its nodes up with at(), which throws for an uncounted one. A change to what is printed
    // therefore has to be made here too. The internal fields of lists and dictionaries are
    // skipped, as they are never printed.
    if (IsList(node))
        return ListItems(node);
    if (IsDictionary(node)) {
        std::vector<Value> children;
        for (auto& [key, value] : DictionaryPairs(node)) {
            children.push_back(key);
            children.push_back(value);
        }
        return children;
    }
    return node.values;
}

// Prints one graph. The constructor has to finish counting before Print runs, because the first
// time an object is printed it must already be known whether a later reference will need its $id.
// Numbers are handed out during printing, so they follow the order in which shared objects appear
// in the text.
class Printer {
public:
    explicit Printer(const Node* root) { Count(root, 0); }

    JsonNode Print(const Value& value, bool isRoot, std::size_t depth) {
        const Node* node = nrbf::AsNode(value);
        if (!HasIdentity(node))
            return Scalar(value, depth);
        if (depth > RecordJson::MaxDepth)
            throw RecordJsonError("the graph is nested too deeply");

        JsonNode object = JsonNode::Object();
        bool tagged = false;
        // An object reached twice prints as {"$id": 1, ...} the first time and as {"$ref": 1} the
        // second. One reached once gets no number.
        if (references_.at(node) > 1) {
            auto known = ids_.find(node);
            if (known != ids_.end()) {
                object.Add("$ref", JsonNode::Number(std::to_string(known->second)));
                return object;
            }
            int id = nextId_++;
            // The number is stored before the children are printed, so a cycle leading back here
            // ends in a $ref instead of endless recursion.
            ids_[node] = id;
            if (isRoot)
                object.Add("$type", JsonNode::String(node->ClassName()));
            object.Add("$id", JsonNode::Number(std::to_string(id)));
            tagged = true;
        }

        // A JSON array has no room for tags, so a shared or root sequence is wrapped in an object
        // and its items go under $values. Any other sequence stays a bare array.
        if (node->kind == NodeKind::Array || IsList(*node) || IsDictionary(*node)) {
            JsonNode sequence = Sequence(*node, depth);
            if (!tagged && !isRoot)
                return sequence;
            if (!tagged)
                object.Add("$type", JsonNode::String(node->ClassName()));
            object.Add("$values", std::move(sequence));
            return object;
        }

        // A shared root already got its $type above, ahead of the $id; this covers the root that
        // nothing else refers to.
        if (!tagged && isRoot)
            object.Add("$type", JsonNode::String(node->ClassName()));
        // Values and class members run in parallel, so the same index gives a value and its name.
        for (std::size_t i = 0; i < node->values.size(); ++i)
            object.Add(DisplayName(node->classInfo->members[i].name), Print(node->values[i], false, depth + 1));
        return object;
    }

private:
    // Counts references, not objects. The constructor's call counts as one for the root, so a root
    // that a descendant points back to reaches 2 and gets an $id.
    void Count(const Node* node, std::size_t depth) {
        if (!HasIdentity(node))
            return;
        if (depth > RecordJson::MaxDepth)
            throw RecordJsonError("the graph is nested too deeply");
        auto [entry, first] = references_.try_emplace(node, 1);
        // The children were counted on the first visit. Going down again would inflate their
        // counts and never end on a cycle.
        if (!first) {
            ++entry->second;
            return;
        }
        for (const Value& child : Children(*node))
            Count(nrbf::AsNode(child), depth + 1);
    }

    JsonNode Sequence(const Node& node, std::size_t depth) {
        JsonNode sequence = JsonNode::Array();
        if (IsDictionary(node)) {
            for (auto& [key, value] : DictionaryPairs(node)) {
                JsonNode pair = JsonNode::Array();
                // Key and value sit one level below the dictionary; the pair array around them
                // adds no level, which keeps the depth equal to the one Count uses.
                pair.items.push_back(Print(key, false, depth + 1));
                pair.items.push_back(Print(value, false, depth + 1));
                sequence.items.push_back(std::move(pair));
            }
            return sequence;
        }
        for (const Value& item : IsList(node) ? ListItems(node) : node.values)
            sequence.items.push_back(Print(item, false, depth + 1));
        return sequence;
    }

    // Takes what has no identity: strings, inline value types and values with no node behind them.
    static JsonNode Scalar(const Value& value, std::size_t depth) {
        if (const Node* node = nrbf::AsNode(value)) {
            if (node->kind == NodeKind::String)
                return JsonNode::String(node->text);
            // An enum prints as the integer in its only field. Other inline structures are
            // refused, because Count does not look inside them.
            if (IsEnum(*node))
                return Scalar(node->values[0], depth);
            throw RecordJsonError(fmt::format("no JSON form for an inline {}", node->ClassName()));
        }
        // The 8-bit integers are promoted to int by std::to_string, so they print as numbers and
        // not as characters. Types outside the list, such as double, end in the exception.
        return std::visit(
            [](const auto& v) -> JsonNode {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, nrbf::Null>)
                    return JsonNode::Null();
                else if constexpr (std::is_same_v<T, bool>)
                    return JsonNode::Bool(v);
                else if constexpr (std::is_same_v<T, float>)
                    return JsonNode::Number(JsonText::Float(v));
                else if constexpr (std::is_same_v<T, std::int8_t> || std::is_same_v<T, std::uint8_t> ||
                                   std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::uint16_t> ||
                                   std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::uint32_t> ||
                                   std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::uint64_t>)
                    return JsonNode::Number(std::to_string(v));
                else
                    throw RecordJsonError("no JSON form for this kind of value: records never hold it");
            },
            value);
    }

    // How many times each object is reached; complete before printing starts and not changed
    // afterwards.
    std::unordered_map<const Node*, int> references_;
    // Holds only the shared objects printed so far, so finding a node here means its $id is
    // already in the output.
    std::unordered_map<const Node*, int> ids_;
    int nextId_ = 1;
};

}  // namespace

// A graph without a root gives JSON null. ToGraph does not take that back, as it wants an object
// at the root.
JsonNode RecordJson::ToJson(const nrbf::Document& graph) {
    if (graph.root == nullptr)
        return JsonNode::Null();
    Printer printer(graph.root);
    return printer.Print(Value(graph.root), true, 0);
}

std::string RecordJson::Print(const nrbf::Document& graph) {
    return JsonLayout::Print(ToJson(graph));
}

}  // namespace app

namespace app {

namespace {

using nrbf::SchemaKind;
using nrbf::TypeSchema;

// Uses the printer's spelling, so a printed name is found again when the record is read.
std::string DisplayName(const nrbf::MemberInfo& member) {
    return app::DisplayName(member.name);
}

// The capacity a platform list reaches after `count` single adds.
std::int32_t ListCapacity(std::size_t count) {
    // Starts at 4 and doubles: no items give 0, four give 4 and five give 8.
    std::int64_t capacity = 0;
    while (static_cast<std::size_t>(capacity) < count)
        capacity = capacity == 0 ? 4 : capacity * 2;
    return static_cast<std::int32_t>(capacity);
}

// The bucket count a platform dictionary reaches after `count` adds.
std::int32_t DictionaryHashSize(std::size_t count) {
    std::int32_t hashSize = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (hashSize == 0)
            hashSize = nrbf::HashHelpers::GetPrime(0);
        // Growth comes before an add that finds the table full. With a first size of 3, three
        // entries leave it alone and the fourth, at i = 3, expands it. An empty dictionary keeps
        // 0.
        if (i == static_cast<std::size_t>(hashSize))
            hashSize = nrbf::HashHelpers::ExpandPrime(static_cast<std::int32_t>(i));
    }
    return hashSize;
}

// The whole literal has to be consumed, so "1.0" and "1e3" are refused even though they are whole
// numbers. A value outside the range of T is refused as well, and so is a string holding digits.
template <typename T>
T ParseInteger(const JsonNode& json, const std::string& where) {
    T value{};
    const std::string& text = json.text;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (json.kind != JsonNode::Kind::Number || error != std::errc() || end != text.data() + text.size())
        throw RecordJsonError(fmt::format("{}: expected an integer that fits its type", where));
    return value;
}

float ParseFloat(const JsonNode& json, const std::string& where) {
    // Accepts the three strings that JsonText::Float writes for values JSON numbers cannot
    // express. Any other string falls through to the error below.
    if (json.kind == JsonNode::Kind::String) {
        if (json.text == "NaN")
            return std::numeric_limits<float>::quiet_NaN();
        if (json.text == "Infinity")
            return std::numeric_limits<float>::infinity();
        if (json.text == "-Infinity")
            return -std::numeric_limits<float>::infinity();
    }
    if (json.kind != JsonNode::Kind::Number)
        throw RecordJsonError(fmt::format("{}: expected a number", where));
    // strtof sets errno only on failure, so an old value has to be cleared first. ERANGE is also
    // reported for tiny values, and the infinity test tells them apart: "1e39" is refused, while
    // "1e-60" is accepted as the nearest float.
    errno = 0;
    float value = std::strtof(json.text.c_str(), nullptr);
    if (errno == ERANGE && std::isinf(value))
        throw RecordJsonError(fmt::format("{}: {} is out of the float range", where, json.text));
    return value;
}

// Builds one graph and is then spent, because Make moves the document out of the builder. The
// `where` text passed down is the path to the current value, used only in error messages.
class GraphMaker {
public:
    nrbf::Document Make(const JsonNode& json, const TypeSchema& schema) {
        if (json.kind != JsonNode::Kind::Object)
            throw RecordJsonError("the JSON root is not an object");
        nrbf::Value root = Convert(json, schema, schema.typeName, 0);
        // The document is taken only once the whole tree is converted, as each step before this
        // still adds nodes through the builder.
        nrbf::Document document = std::move(builder_.Doc());
        document.root = nrbf::AsNode(root);
        return document;
    }

private:
    // What an $id stands for, with the schema it was read under, so that a later $ref can be
    // checked for type. The schema is not owned and must outlive the conversion.
    struct Shared {
        nrbf::Value value;
        const TypeSchema* schema;
    };

    nrbf::Value Convert(const JsonNode& json, const TypeSchema& schema, const std::string& where, std::size_t depth) {
        if (depth > RecordJson::MaxDepth)
            throw RecordJsonError(fmt::format("{}: nested too deeply", where));
        // Primitives, enums and strings are settled here, before any look at $id or $ref, because
        // the printer writes them by value. Null is accepted for a string but not for a primitive
        // or an enum.
        switch (schema.kind) {
        case SchemaKind::Primitive: return Primitive(json, schema, where);
        case SchemaKind::Enum:
            return builder_.MakeEnum(schema, ParseInteger<std::int32_t>(json, where));
        case SchemaKind::String:
            if (json.kind == JsonNode::Kind::Null)
                return nrbf::Null{};
            if (json.kind != JsonNode::Kind::String)
                throw RecordJsonError(fmt::format("{}: expected a string or null", where));
            return builder_.MakeString(&json, json.text);
        default: break;
        }
        if (json.kind == JsonNode::Kind::Null)
            return nrbf::Null{};
        // This has to come before the record branch, whose member check would refuse the name
        // $ref.
        if (const JsonNode* ref = json.kind == JsonNode::Kind::Object ? json.Find("$ref") : nullptr)
            return Reference(*ref, schema, where);

        const JsonNode* body = &json;
        const JsonNode* id = json.kind == JsonNode::Kind::Object ? json.Find("$id") : nullptr;
        // Undoes the printer's wrapping: for {"$id": 1, "$values": [...]} the body is the inner
        // array, while a bare array is its own body and has no id.
        if (schema.kind != SchemaKind::Record && json.kind == JsonNode::Kind::Object) {
            body = json.Find("$values");
            if (body == nullptr)
                throw RecordJsonError(fmt::format("{}: expected an array", where));
        }
        // Records register their own id, because that must happen before their members are
        // converted. A sequence is built from finished items, so its id is registered only
        // afterwards, and a $ref to it resolves only once it is complete.
        if (schema.kind == SchemaKind::Record)
            return Record(json, id, schema, where, depth);
        nrbf::Value value = Sequence(*body, schema, where, depth);
        Remember(id, value, schema, where);
        return value;
    }

    // Nothing is coerced: 0 and 1 are not booleans, and a quoted number is not an integer.
    nrbf::Value Primitive(const JsonNode& json, const TypeSchema& schema, const std::string& where) {
        switch (schema.primitive) {
        case nrbf::PrimitiveType::Boolean:
            if (json.kind != JsonNode::Kind::Bool)
                throw RecordJsonError(fmt::format("{}: expected true or false", where));
            return json.boolean;
        case nrbf::PrimitiveType::Int32: return ParseInteger<std::int32_t>(json, where);
        case nrbf::PrimitiveType::Int64: return ParseInteger<std::int64_t>(json, where);
        case nrbf::PrimitiveType::Single: return ParseFloat(json, where);
        default: throw RecordJsonError(fmt::format("{}: records hold no {}", where, schema.typeName));
        }
    }

    nrbf::Value Reference(const JsonNode& ref, const TypeSchema& schema, const std::string& where) {
        int id = ParseInteger<int>(ref, where + ".$ref");
        // Ids are entered as the text is walked, so a reference can only point backwards.
        auto known = shared_.find(id);
        if (known == shared_.end())
            throw RecordJsonError(fmt::format("{}: $ref {} comes before its $id", where, id));
        // Schemas are compared by address, so both places must be described by the same TypeSchema
        // object; an equal type name is not enough.
        if (known->second.schema != &schema)
            throw RecordJsonError(fmt::format("{}: $ref {} is a {}, not a {}", where, id,
                                              known->second.schema->typeName, schema.typeName));
        return known->second.value;
    }

    // Does nothing for a value without an $id. A repeated number is an error, since emplace keeps
    // the first entry and later references would be ambiguous.
    void Remember(const JsonNode* id, nrbf::Value value, const TypeSchema& schema, const std::string& where) {
        if (id == nullptr)
            return;
        int number = ParseInteger<int>(*id, where + ".$id");
        if (!shared_.emplace(number, Shared{value, &schema}).second)
            throw RecordJsonError(fmt::format("{}: $id {} is used twice", where, number));
    }

    nrbf::Value Record(const JsonNode& json, const JsonNode* id, const TypeSchema& schema, const std::string& where,
                       std::size_t depth) {
        if (json.kind != JsonNode::Kind::Object)
            throw RecordJsonError(fmt::format("{}: expected a {} object", where, schema.typeName));
        const auto& members = schema.classInfo->members;
        // Together with the missing-member check below, this makes the JSON carry exactly the
        // schema's members. Their order is free, because values are placed by schema index.
        for (const auto& [name, value] : json.members) {
            bool known = name == "$id" || name == "$type";
            for (const auto& member : members)
                known = known || DisplayName(member) == name;
            if (!known)
                throw RecordJsonError(fmt::format("{}: {} has no member {}", where, schema.typeName, name));
        }
        if (const JsonNode* type = json.Find("$type"); type && (type->kind != JsonNode::Kind::String ||
                                                                 type->text != schema.typeName))
            throw RecordJsonError(fmt::format("{}: $type is not {}", where, schema.typeName));

        // The node is made and registered while its members are still unset, so a member can refer
        // back to its own record. The reference is held while children are built, so the builder
        // must not move existing nodes.
        nrbf::Node& node = builder_.MakeRecord(&json, schema);
        Remember(id, &node, schema, where);
        for (std::size_t i = 0; i < members.size(); ++i) {
            std::string name = DisplayName(members[i]);
            const JsonNode* value = json.Find(name);
            if (value == nullptr)
                throw RecordJsonError(fmt::format("{}: member {} is missing", where, name));
            // Extends the path by one step, so an error deep inside reads like
            // "Root.Items[2].Name".
            node.values[i] = Convert(*value, *schema.memberSchemas[i], where + "." + name, depth + 1);
        }
        return &node;
    }

    nrbf::Value Sequence(const JsonNode& json, const TypeSchema& schema, const std::string& where, std::size_t depth) {
        if (json.kind != JsonNode::Kind::Array)
            throw RecordJsonError(fmt::format("{}: expected an array", where));
        const auto& items = json.items;
        if (schema.kind == SchemaKind::StringArray) {
            // A string array's schema is not asked for an element schema, so one for strings is
            // made on first use and kept.
            static const TypeSchema element = nrbf::Schemas::MakeString();
            std::vector<nrbf::Value> values;
            for (std::size_t i = 0; i < items.size(); ++i)
                values.push_back(Convert(items[i], element, fmt::format("{}[{}]", where, i), depth + 1));
            return builder_.MakeStringArray(&json, std::move(values));
        }
        if (schema.kind == SchemaKind::List) {
            std::vector<nrbf::Value> values;
            for (std::size_t i = 0; i < items.size(); ++i)
                values.push_back(Convert(items[i], *schema.element, fmt::format("{}[{}]", where, i), depth + 1));
            auto count = static_cast<std::int32_t>(items.size());
            // Three items are stored with a capacity of 4 and a count of 3.
            return builder_.MakeList(&json, schema, std::move(values), ListCapacity(items.size()), count);
        }
        if (schema.kind != SchemaKind::Dictionary)
            throw RecordJsonError(fmt::format("{}: no JSON form for {}", where, schema.typeName));

        std::vector<std::pair<nrbf::Value, nrbf::Value>> pairs;
        // The texts of the keys seen so far in this dictionary, to catch duplicates.
        std::set<std::string> keys;
        for (std::size_t i = 0; i < items.size(); ++i) {
            std::string at = fmt::format("{}[{}]", where, i);
            const JsonNode& pair = items[i];
            if (pair.kind != JsonNode::Kind::Array || pair.items.size() != 2)
                throw RecordJsonError(fmt::format("{}: expected a [key, value] pair", at));
            // Tested before conversion, because Convert accepts null for strings and objects.
            if (pair.items[0].kind == JsonNode::Kind::Null)
                throw RecordJsonError(fmt::format("{}: a key cannot be null", at));
            nrbf::Value key = Convert(pair.items[0], *schema.key, at + ".key", depth + 1);
            // An integer key is compared by its parsed value, not its spelling: "-0" and "0" both
            // become "0" and count as the same key. A string key is compared by its text.
            std::string keyText = pair.items[0].kind == JsonNode::Kind::Number
                                      ? std::visit([](auto v) { return KeyText(v); }, key)
                                      : pair.items[0].text;
            if (!keys.insert(keyText).second)
                throw RecordJsonError(fmt::format("{}: the key {} occurs twice", at, keyText));
            pairs.emplace_back(key, Convert(pair.items[1], *schema.value, at + ".value", depth + 1));
        }
        auto count = static_cast<std::int32_t>(pairs.size());
        return builder_.MakeDictionary(&json, schema, std::move(pairs), DictionaryHashSize(pairs.size()), count);
    }

    // std::visit compiles this for every type a Value can hold, so the constexpr branch keeps
    // std::to_string away from those it does not accept.
    template <typename T>
    static std::string KeyText(T value) {
        if constexpr (std::is_integral_v<T>)
            return std::to_string(value);
        else
            return {};
    }

    // Makes the nodes and holds the document until Make takes it.
    nrbf::GraphBuilder builder_;
    // Keyed by $id number and valid for one document only; ToGraph uses a new GraphMaker for each
    // call, so numbers never carry over.
    std::unordered_map<int, Shared> shared_;
};

}  // namespace

// The schema kind is checked before the JSON is looked at, so a wrong schema is reported as such
// whatever the text holds.
nrbf::Document RecordJson::ToGraph(const JsonNode& json, const nrbf::TypeSchema& rootSchema) {
    if (rootSchema.kind != SchemaKind::Record)
        throw RecordJsonError("the root of a record file is a record class");
    return GraphMaker().Make(json, rootSchema);
}

}  // namespace app
