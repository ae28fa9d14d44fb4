/*
 * Wraps pugixml so that callers hold nodes which keep their document alive, and documents checked
 * more strictly than the parser does. Document::parse loads a copy of the text, then refuses
 * repeated attributes and any number of root elements but one. select and child match elements by
 * exact name and pair each raw node pointer with the shared document, without which the pointer
 * would dangle. parseInt16 stands apart and uses none of this.
 */
#include "platform/xml.h"

#include <pugixml.hpp>

#include <cctype>
#include <unordered_set>

namespace xml {

namespace {

// Rebuilds pugixml's light handle from the raw pointer that Node stores; the handle owns nothing,
// so the document must still be alive.
pugi::xml_node wrap(pugi::xml_node_struct* n) {
    return pugi::xml_node(n);
}

void appendText(pugi::xml_node n, std::string& out) {
    // An explicit stack: a deeply nested hostile document must not exhaust the call stack.
    std::vector<pugi::xml_node> stack{n};
    while (!stack.empty()) {
        pugi::xml_node at = stack.back();
        stack.pop_back();
        if (at.type() == pugi::node_pcdata || at.type() == pugi::node_cdata) {
            out += at.value();
            continue;
        }
        std::vector<pugi::xml_node> children;
        for (pugi::xml_node c : at.children()) children.push_back(c);
        // Pushed in reverse so that the first child is popped first. For <a>x<b>y</b>z</a> the
        // stack takes z, b, x; x comes off, then b, which pushes y, and the result is "xyz".
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
}

// pugixml keeps repeated attributes; XML does not allow them.
struct DuplicateAttributes : pugi::xml_tree_walker {
    bool found = false;
    bool for_each(pugi::xml_node& n) override {
        // An element with fewer than two attributes cannot repeat one, so it skips building the
        // set.
        if (n.type() != pugi::node_element || !n.first_attribute() || !n.first_attribute().next_attribute())
            return true;
        std::unordered_set<std::string_view> names;
        for (pugi::xml_attribute a : n.attributes())
            if (!names.insert(a.name()).second) {
                found = true;
                // Returning false ends the whole traversal, as one repeat is enough to refuse the
                // document.
                return false;
            }
        return true;
    }
};

}  // namespace

std::string Node::name() const {
    return wrap(node_).name();
}

// An attribute that is present but empty gives an empty string, not nothing.
std::optional<std::string> Node::attribute(std::string_view name) const {
    for (pugi::xml_attribute a : wrap(node_).attributes())
        if (name == a.name()) return std::string(a.value());
    return std::nullopt;
}

std::optional<Node> Node::child(std::string_view name) const {
    for (pugi::xml_node c : wrap(node_).children())
        if (c.type() == pugi::node_element && name == c.name()) return Node(doc_, c.internal_object());
    return std::nullopt;
}

std::string Node::innerText() const {
    std::string out;
    appendText(wrap(node_), out);
    return out;
}

std::optional<Document> Document::parse(std::string_view text, std::string* error) {
    // The parse flags keep white space that is an element's sole content, so <a> </a> has the
    // inner text " ", while white space between elements is dropped. `error` is written only on
    // failure.
    auto doc = std::make_shared<pugi::xml_document>();
    // No entity or DOCTYPE expansion happens in pugixml; text is copied, not referenced.
    const pugi::xml_parse_result r = doc->load_buffer(
        text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_auto);
    if (!r) {
        if (error) *error = std::string(r.description()) + " at offset " + std::to_string(r.offset);
        return std::nullopt;
    }
    DuplicateAttributes duplicates;
    doc->traverse(duplicates);
    if (duplicates.found) {
        if (error) *error = "an element repeats an attribute";
        return std::nullopt;
    }
    int roots = 0;
    // Each comparison adds 0 or 1, so only elements count at the top level.
    for (pugi::xml_node n : doc->children()) roots += n.type() == pugi::node_element;
    if (roots != 1) {
        if (error) *error = roots == 0 ? "no root element" : "more than one root element";
        return std::nullopt;
    }
    return Document(std::move(doc));
}

// Starts at the document node, so the first step has to name the root element. "games/count" goes
// from the document to games, then to each count directly under it; a step that matches nothing
// leaves the level empty and so the result too.
std::vector<Node> Document::select(std::string_view path) const {
    std::vector<pugi::xml_node> level{*doc_};
    std::size_t start = 0;
    // The bound includes path.size(), so a trailing slash yields one last empty step. No element
    // has an empty name, so "games/" selects nothing, as does an empty path.
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string_view step =
            path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        std::vector<pugi::xml_node> next;
        for (pugi::xml_node n : level)
            for (pugi::xml_node c : n.children())
                if (c.type() == pugi::node_element && step == c.name()) next.push_back(c);
        level = std::move(next);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    std::vector<Node> out;
    out.reserve(level.size());
    for (pugi::xml_node n : level) out.push_back(Node(doc_, n.internal_object()));
    return out;
}

std::optional<short> parseInt16(std::string_view text) {
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A sign with no digits after it is not a number.
    if (text.empty()) return std::nullopt;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // The limit is one past the largest short because the sign is not applied yet: "-32768"
        // has to pass here, and "32768" is refused after the loop. Stopping early also keeps
        // `value` from overflowing on a long run of digits.
        if (value > 32768) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > 32767) return std::nullopt;
    return static_cast<short>(value);
}

}  // namespace xml
