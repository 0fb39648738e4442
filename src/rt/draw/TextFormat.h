#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace rt::draw {

// Character and paragraph format of text. A field left unset takes the value beneath it when
// formats are layered (the field's default format, then ranges set later).
struct TextFormat {
    enum class Align { Left, Center, Right, Justify };

    std::optional<std::string> font;        // face name, e.g. "_arial", "M+ 1p regular"
    std::optional<double> size;             // pixels
    std::optional<uint32_t> color;          // 0xRRGGBB
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<Align> align;
    std::optional<double> leading;          // extra pixels between lines
    std::optional<double> leftMargin;
    std::optional<double> rightMargin;
    std::optional<double> indent;           // first line of each paragraph
    std::optional<double> letterSpacing;    // extra pixels after each character

    TextFormat() = default;
    TextFormat(std::string font, double size, uint32_t color, bool bold = false, bool italic = false,
               bool underline = false);

    // This format with every field that over sets replaced by over's value.
    TextFormat overlaid(const TextFormat& over) const;
    // The format a new text field starts with: "_sans" 12 px black, left, no spacing.
    static TextFormat defaults();

    bool operator==(const TextFormat&) const = default;
};

}
