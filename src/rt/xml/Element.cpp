/*
 * Reads and edits one pugixml node through a small handle; copies of an Element refer to the same
 * node, so an edit through one shows in the others. A lookup that finds nothing returns an empty
 * handle, on which pugixml's calls do nothing, so lookups can be chained without checks in
 * between. Names and values pass through std::string because pugixml wants null-terminated text,
 * which a string_view does not promise.
 */
#include "rt/xml/Element.h"

#include <sstream>

#include "rt/xml/TextNumber.h"

namespace rt::xml {

std::string Element::name() const { return _node.name(); }

std::string Element::text() const
{
    // For x, a child element holding y, then z, the result is xz: nothing is put between the
    // pieces.
    std::string text;
    for (const auto node : _node.children())
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) text += node.value();
    return text;
}

std::optional<std::int64_t> Element::integer() const { return TextNumber::leadingInteger(text()); }
std::optional<double> Element::number() const { return TextNumber::leadingNumber(text()); }

std::optional<std::string> Element::attribute(std::string_view name) const
{
    const auto attr = _node.attribute(std::string(name).c_str());
    // An attribute that is present but empty gives an empty string, so it can be told from a
    // missing one.
    if (!attr) return std::nullopt;
    return std::string(attr.value());
}

std::vector<std::pair<std::string, std::string>> Element::attributes() const
{
    std::vector<std::pair<std::string, std::string>> list;
    for (const auto attr : _node.attributes()) list.emplace_back(attr.name(), attr.value());
    return list;
}

Element Element::child(std::string_view name) const { return Element(_node.child(std::string(name).c_str())); }

std::vector<Element> Element::children() const
{
    std::vector<Element> list;
    for (const auto node : _node.children())
        if (node.type() == pugi::node_element) list.emplace_back(node);
    return list;
}

std::vector<Element> Element::children(std::string_view name) const
{
    const std::string key(name);   // the range refers to it while we walk
    std::vector<Element> list;
    for (const auto node : _node.children(key.c_str())) list.emplace_back(node);
    return list;
}

Element Element::appendChild(std::string_view name) { return Element(_node.append_child(std::string(name).c_str())); }

// Child elements go too, so handles to them must not be used afterwards.
Element& Element::setText(std::string_view text)
{
    while (_node.first_child()) _node.remove_child(_node.first_child());
    _node.append_child(pugi::node_pcdata).set_value(std::string(text).c_str());
    return *this;
}

Element& Element::setAttribute(std::string_view name, std::string_view value)
{
    const std::string key(name);
    // An existing attribute keeps its place and only its value changes.
    auto attr = _node.attribute(key.c_str());
    if (!attr) attr = _node.append_attribute(key.c_str());
    attr.set_value(std::string(value).c_str());
    return *this;
}

std::string Element::toString() const
{
    std::ostringstream out;
    // An element without content is written as a start and an end tag, not in the short form.
    _node.print(out, "", pugi::format_raw | pugi::format_no_empty_element_tags, pugi::encoding_utf8);
    return out.str();
}

}
