#pragma once
#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt::xml {

// One element of a Document: a light view that is valid as long as its document lives. An
// element that was not found is empty: it converts to false and reads as empty text.
class Element {
public:
    Element() = default;
    explicit Element(pugi::xml_node node) : _node(node) {}

    explicit operator bool() const { return _node.type() == pugi::node_element; }
    std::string name() const;

    // The element's own text: its text and CDATA children joined, without the text of deeper elements.
    std::string text() const;
    std::optional<std::int64_t> integer() const;   // TextNumber::leadingInteger of text()
    std::optional<double> number() const;          // TextNumber::leadingNumber of text()

    std::optional<std::string> attribute(std::string_view name) const;
    std::vector<std::pair<std::string, std::string>> attributes() const;   // in document order

    Element child(std::string_view name) const;          // the first child element of that name
    std::vector<Element> children() const;               // the child elements in document order
    std::vector<Element> children(std::string_view name) const;

    Element appendChild(std::string_view name);
    Element& setText(std::string_view text);              // replaces the element's children
    Element& setAttribute(std::string_view name, std::string_view value);

    std::string toString() const;                         // unindented, with the standard escapes

private:
    pugi::xml_node _node;
};

}
