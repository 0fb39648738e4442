/*
 * Wraps a pugixml tree: the text is parsed, or a root is made by name, and callers then work
 * through Element handles on the tree the Document owns. parse() reads the white-space switch,
 * loads the text and then checks the top level with wellFormedAtTop() before it hands the document
 * out. Writing goes back through root() and Element's own toString(). The switch is one plain
 * variable for the whole process, without a lock.
 */
#include "rt/xml/Document.h"

#include <stdexcept>

namespace rt::xml {
namespace {
bool keepingWhitespace = false;
}

Document::Document() : _doc(std::make_unique<pugi::xml_document>()) {}

Document::Document(std::string_view rootName) : Document()
{
    _doc->append_child(std::string(rootName).c_str());
}

Document Document::parse(std::string_view text)
{
    Document document;
    const unsigned options = pugi::parse_default | (keepingWhitespace ? pugi::parse_ws_pcdata : pugi::parse_trim_pcdata);
    const auto result = document._doc->load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!result) {
        throw std::runtime_error(std::string("XML parse error: ") + result.description() + " at offset "
                                 + std::to_string(result.offset));
    }
    if (!document.wellFormedAtTop()) throw std::runtime_error("XML parse error: a document needs exactly one root element");
    return document;
}

// pugixml reads fragments too; a document has exactly one root element.
bool Document::wellFormedAtTop() const
{
    int roots = 0;
    for (const auto node : _doc->children()) roots += node.type() == pugi::node_element;
    return roots == 1;
}

Element Document::root() const { return Element(_doc->document_element()); }

std::string Document::toString() const
{
    return std::string(DECLARATION) + "\n" + root().toString();
}

// Quotes pass unchanged, so the result fits element text. An & that already begins an entity is
// escaped again.
std::string Document::escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

void Document::setKeepWhitespace(bool keep) { keepingWhitespace = keep; }
bool Document::keepWhitespace() { return keepingWhitespace; }

}
