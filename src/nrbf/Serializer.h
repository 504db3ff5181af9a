#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <fmt/format.h>

#include "nrbf/ClassBinding.h"
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

namespace nrbf {

// The graph of a bound record as a generic document.
template <BoundRecord T>
Document ToDocument(const T& root, GraphBuilder& builder) {
    Node& node = builder.MakeRecord(&root, T::Binding().Schema());
    T::Binding().Save(root, node, builder);
    builder.Doc().root = &node;
    return std::move(builder.Doc());
}

template <BoundRecord T>
std::vector<std::uint8_t> Serialize(const T& root) {
    GraphBuilder builder;
    const Document document = ToDocument(root, builder);
    return Writer::Write(*document.root);
}

namespace detail {

template <BoundRecord T>
std::shared_ptr<T> FromGraph(const Document& document, bool mayTakeTexts) {
    const Node* root = document.root;
    const TypeSchema& schema = T::Binding().Schema();
    if (root == nullptr || root->kind != NodeKind::Object) throw SerializationError("the root is not a class object");
    if (root->ClassName() != schema.typeName) {
        throw InvalidCastError(fmt::format("the root is a '{}', not a '{}'", root->ClassName(), schema.typeName));
    }
    GraphReader reader(document.NodeCount(), mayTakeTexts);
    std::shared_ptr<T> result;
    Codec<std::shared_ptr<T>>::FromValue(result, const_cast<Node*>(root), reader, schema.typeName);
    return result;
}

}  // namespace detail

// A typed record from a document. A root of another class is an InvalidCastError; every
// other mismatch is a SerializationError.
template <BoundRecord T>
std::shared_ptr<T> FromDocument(const Document& document) {
    return detail::FromGraph<T>(document, false);
}

// The same from a document used for nothing else: its texts move into the record.
template <BoundRecord T>
std::shared_ptr<T> FromDocument(Document&& document) {
    return detail::FromGraph<T>(document, true);
}

template <BoundRecord T>
std::shared_ptr<T> Deserialize(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {}) {
    return FromDocument<T>(Reader::Read(bytes, limits));
}

}  // namespace nrbf
