#pragma once
#include <string>
#include <vector>
#include "rt/draw/TextFormat.h"
#include "rt/draw/TextRun.h"

namespace rt::draw {

// Reads the text fields' HTML subset into plain text and formatted runs, and writes it back.
// The text never becomes markup for any other parser, so whatever it holds is shown literally.
class HtmlParser {
public:
    struct Result {
        std::string text;            // paragraphs and <br> as "\n"
        std::vector<TextRun> runs;   // cover text in order
    };

    // base: the resolved format that text outside any tag takes.
    static Result parse(const std::string& html, const TextFormat& base);
    static std::string write(const std::string& text, const std::vector<TextRun>& runs);
    static std::string escape(const std::string& text);
};

}
