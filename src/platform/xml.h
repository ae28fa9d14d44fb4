#pragma once
// An XML reader over pugixml: parse a document, select nodes by path ("games/game"), read attributes
// and inner text. Nodes keep their document alive.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

namespace xml {

class Node {
  public:
    std::string name() const;
    /// The attribute's value, or nothing when the element has no such attribute (names are exact).
    std::optional<std::string> attribute(std::string_view name) const;
    /// The first child element with exactly this name.
    std::optional<Node> child(std::string_view name) const;
    /// Every piece of text under the element, in document order, joined.
    std::string innerText() const;

  private:
    friend class Document;
    Node(std::shared_ptr<const pugi::xml_document> doc, pugi::xml_node_struct* node)
        : doc_(std::move(doc)), node_(node) {}
    std::shared_ptr<const pugi::xml_document> doc_;
    pugi::xml_node_struct* node_ = nullptr;
};

class Document {
  public:
    /// A well-formed document, or nothing with `error` set to the parser's description and offset.
    static std::optional<Document> parse(std::string_view text, std::string* error = nullptr);

    /// The elements at a path of element names from the document ("games/count"), in document order.
    std::vector<Node> select(std::string_view path) const;

  private:
    explicit Document(std::shared_ptr<const pugi::xml_document> doc) : doc_(std::move(doc)) {}
    std::shared_ptr<const pugi::xml_document> doc_;
};

/// `text` read as a 16-bit signed decimal integer (surrounding white space and a sign allowed), or
/// nothing when it is not one or is out of range.
std::optional<short> parseInt16(std::string_view text);

}  // namespace xml
