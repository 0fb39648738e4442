#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "rt/xml/Element.h"

namespace rt::xml {

// An XML document, parsed from UTF-8 text or built in code. Only the five predefined entities
// and character references are expanded; a document type declaration is skipped, never read.
class Document {
public:
    static constexpr std::string_view DECLARATION = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

    // Throws std::runtime_error("XML parse error: ...") for text that is not well formed or has
    // no root element. A leading byte-order mark is dropped.
    static Document parse(std::string_view text);

    explicit Document(std::string_view rootName);   // a new document holding one empty root

    Element root() const;

    // DECLARATION, a line feed, then the root unindented: how the stored records are written.
    std::string toString() const;

    // The text with &, < and > escaped, for callers that write XML as text.
    static std::string escape(std::string_view text);

    // The reader's white-space handling, for every document parsed after the switch: off (the
    // start-up state), text is trimmed at both ends and white-space-only text dropped; on, text
    // is kept as written.
    static void setKeepWhitespace(bool keep);
    static bool keepWhitespace();

private:
    Document();
    bool wellFormedAtTop() const;

    std::unique_ptr<pugi::xml_document> _doc;   // on the heap, so elements outlive a move
};

}
