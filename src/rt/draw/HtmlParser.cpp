/*
 * Turns a small subset of HTML into plain text with formatted runs, and writes such runs back as
 * markup. Parsing is a single scan: characters and decoded entities collect in a buffer, which
 * goes to the reader before each tag takes effect. The reader keeps a stack of formats, one entry
 * per open tag, each starting as a copy of the one below it. Markup that can't be read as a tag
 * stays in the text. Run positions are byte offsets into the text.
 */
#include "rt/draw/HtmlParser.h"
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

namespace rt::draw {

namespace {

using Attributes = std::map<std::string, std::string>;

struct Tag {
    std::string name;   // lower case
    bool closing = false;
    Attributes attributes;
    size_t end = 0;     // index just past '>'
};

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// A tag starting at html[at] == '<', or nothing when the '<' opens no tag.
std::optional<Tag> readTag(const std::string& html, size_t at) {
    Tag tag;
    size_t i = at + 1;
    if (i < html.size() && html[i] == '/') {
        tag.closing = true;
        ++i;
    }
    size_t nameStart = i;
    while (i < html.size() && isNameChar(html[i])) ++i;
    // A name must start with a letter, so "a < b" and "<3" stay text.
    if (i == nameStart || !std::isalpha(static_cast<unsigned char>(html[nameStart]))) return std::nullopt;
    tag.name = lower(html.substr(nameStart, i - nameStart));
    while (i < html.size() && html[i] != '>') {
        if (isSpace(html[i]) || html[i] == '/') { ++i; continue; }
        size_t keyStart = i;
        while (i < html.size() && !isSpace(html[i]) && html[i] != '=' && html[i] != '>') ++i;
        std::string key = lower(html.substr(keyStart, i - keyStart));
        std::string value;
        if (i < html.size() && html[i] == '=') {
            ++i;
            if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
                char quote = html[i++];
                // Inside quotes '>' is part of the value. Without the closing quote the tag can't
                // end, so its '<' becomes text.
                size_t close = html.find(quote, i);
                if (close == std::string::npos) return std::nullopt;
                value = html.substr(i, close - i);
                i = close + 1;
            } else {
                size_t vs = i;
                while (i < html.size() && !isSpace(html[i]) && html[i] != '>') ++i;
                value = html.substr(vs, i - vs);
            }
        }
        tag.attributes[key] = value;
    }
    if (i >= html.size()) return std::nullopt;
    tag.end = i + 1;
    return tag;
}

void appendUtf8(std::string& out, uint32_t cp) {
    // Zero, surrogates and values above the Unicode range become the replacement character, since
    // UTF-8 has no valid form for the last two.
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Decodes the entity at html[at] == '&' into out; returns the index after it, or at + 1 for a
// lone '&', which stays as it is.
size_t readEntity(const std::string& html, size_t at, std::string& out) {
    static const std::map<std::string, const char*> named = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\xC2\xA0"}};
    size_t semi = html.find(';', at);
    // The limit stops a lone '&' from claiming a semicolon far along the text; the longest name it
    // lets through is 9 characters.
    if (semi != std::string::npos && semi - at <= 10) {
        std::string name = html.substr(at + 1, semi - at - 1);
        if (auto it = named.find(lower(name)); it != named.end()) {
            out += it->second;
            return semi + 1;
        }
        if (name.size() > 1 && name[0] == '#') {
            bool hex = name[1] == 'x' || name[1] == 'X';
            const char* first = name.data() + (hex ? 2 : 1);
            uint32_t cp = 0;
            auto [ptr, ec] = std::from_chars(first, name.data() + name.size(), cp, hex ? 16 : 10);
            // The digits must fill the rest of the name: #x41 gives A, while #12z stays text as
            // written.
            if (ec == std::errc() && ptr == name.data() + name.size() && ptr != first) {
                appendUtf8(out, cp);
                return semi + 1;
            }
        }
    }
    out += '&';
    return at + 1;
}

std::optional<double> number(const std::string& s) {
    double v = 0;
    // from_chars rejects a leading plus, so it is skipped. Text after the number is ignored:
    // "12px" gives 12.
    const char* first = s.data() + (s.starts_with('+') ? 1 : 0);
    auto [ptr, ec] = std::from_chars(first, s.data() + s.size(), v);
    // "inf" and "nan" are words, not sizes or spacings.
    if (ec != std::errc() || ptr == first || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<uint32_t> color(std::string s) {
    if (s.starts_with('#')) s.erase(0, 1);
    else if (s.starts_with("0x") || s.starts_with("0X")) s.erase(0, 2);
    uint32_t v = 0;
    // Reading stops at the first character that isn't a hex digit. A value over 32 bits fails;
    // otherwise the low 24 bits are kept, so 80112233 gives 0x112233.
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    if (ec != std::errc() || ptr == s.data()) return std::nullopt;
    return v & 0xFFFFFF;
}

std::optional<TextFormat::Align> align(const std::string& s) {
    std::string a = lower(s);
    if (a == "left") return TextFormat::Align::Left;
    if (a == "center") return TextFormat::Align::Center;
    if (a == "right") return TextFormat::Align::Right;
    if (a == "justify") return TextFormat::Align::Justify;
    return std::nullopt;
}

// A value that does not parse leaves the field as it was, set or not.
template <class T>
void keepOr(std::optional<T>& field, const std::optional<T>& parsed) {
    if (parsed) field = parsed;
}

// Builds the text and runs from the tags and text of the scan. The bottom of the stack is the base
// format, which close() never removes, so there is a current format at all times.
class Reader {
public:
    explicit Reader(const TextFormat& base) { _stack.push_back({"", base}); }

    void text(const std::string& s) {
        if (s.empty()) return;
        // The break owed by a closed paragraph is written only once text follows, so a final
        // paragraph adds no newline.
        if (_pendingBreak) lineBreak();
        append(s);
    }

    void lineBreak() {
        _pendingBreak = false;
        append("\n");
    }

    void open(const Tag& tag) {
        TextFormat f = _stack.back().format;
        const Attributes& a = tag.attributes;
        auto attr = [&](const char* key) -> const std::string* {
            auto it = a.find(key);
            return it == a.end() ? nullptr : &it->second;
        };
        if (tag.name == "br") return lineBreak();
        if (tag.name == "p") {
            // Written before the new entry is pushed, so the break has the surrounding format.
            // Paragraphs a and b give "a\nb": the second opening writes the break and clears the
            // owed one.
            if (!_result.text.empty() && !_result.text.ends_with('\n')) lineBreak();
            _pendingBreak = false;
            if (auto* v = attr("align")) keepOr(f.align, align(*v));
        } else if (tag.name == "font") {
            if (auto* v = attr("face"); v && !v->empty()) f.font = *v;
            if (auto* v = attr("color")) keepOr(f.color, color(*v));
            if (auto* v = attr("size")) {
                // A signed size is relative to the size around it, or to the default one where none is set.
                const bool relative = v->starts_with('+') || v->starts_with('-');
                // With 12 around it, "+2" gives 14, "-2" gives 10 and "20" gives 20.
                if (auto n = number(*v)) f.size = relative ? f.size.value_or(*TextFormat::defaults().size) + *n : *n;
            }
            if (auto* v = attr("letterspacing")) keepOr(f.letterSpacing, number(*v));
        } else if (tag.name == "textformat") {
            auto set = [&](const char* key, std::optional<double>& field) {
                if (auto* v = attr(key)) keepOr(field, number(*v));
            };
            set("leading", f.leading);
            set("indent", f.indent);
            set("leftmargin", f.leftMargin);
            set("rightmargin", f.rightMargin);
        } else if (tag.name == "b") {
            f.bold = true;
        } else if (tag.name == "i") {
            f.italic = true;
        } else if (tag.name == "u") {
            f.underline = true;
        } else {
            return;   // tags outside the subset are dropped, their text kept
        }
        _stack.push_back({tag.name, f});
    }

    void close(const Tag& tag) {
        // Searches from the innermost tag outward, leaving out the base entry. Closing b over a
        // still open i removes both, and the later closing i finds no match and is ignored.
        auto it = std::find_if(_stack.rbegin(), _stack.rend() - 1, [&](const auto& e) { return e.name == tag.name; });
        if (it == _stack.rend() - 1) return;
        _stack.erase(std::prev(it.base()), _stack.end());
        if (tag.name == "p") _pendingBreak = true;
    }

    HtmlParser::Result finish() { return std::move(_result); }

private:
    struct Entry {
        std::string name;
        TextFormat format;
    };

    void append(const std::string& s) {
        size_t begin = _result.text.size();
        _result.text += s;
        const TextFormat& f = _stack.back().format;
        // Equal neighbours merge, so tags that change nothing don't split runs; the runs are
        // contiguous and cover the whole text.
        if (!_result.runs.empty() && _result.runs.back().format == f) {
            _result.runs.back().end = _result.text.size();
        } else {
            _result.runs.push_back({begin, _result.text.size(), f});
        }
    }

    std::vector<Entry> _stack;
    HtmlParser::Result _result;
    bool _pendingBreak = false;
};

}

HtmlParser::Result HtmlParser::parse(const std::string& html, const TextFormat& base) {
    Reader reader(base);
    std::string pending;
    size_t i = 0;
    while (i < html.size()) {
        char c = html[i];
        if (c == '<') {
            if (auto tag = readTag(html, i)) {
                // Flushed before the tag changes the stack, or the text would get the format of
                // what follows.
                reader.text(pending);
                pending.clear();
                tag->closing ? reader.close(*tag) : reader.open(*tag);
                i = tag->end;
                continue;
            }
        } else if (c == '&') {
            // Decoded characters go straight to the buffer and aren't scanned again, so an escaped
            // '<' can't open a tag.
            i = readEntity(html, i, pending);
            continue;
        }
        pending += c;
        ++i;
    }
    reader.text(pending);
    return reader.finish();
}

// Works in one pass, so the '&' of an entity it wrote isn't escaped again. Apostrophes stay as
// they are, so attribute values need double quotes around them.
std::string HtmlParser::escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Writes one P per line of text, with a FONT for each piece of a run inside it. Runs must be in
// text order, and text outside them isn't written. "ab\ncd" in one run gives two paragraphs; a
// line shared by two runs gives one paragraph with two FONTs.
std::string HtmlParser::write(const std::string& text, const std::vector<TextRun>& runs) {
    static const char* alignNames[] = {"LEFT", "CENTER", "RIGHT", "JUSTIFY"};
    auto hex = [](uint32_t rgb) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "#%06X", rgb & 0xFFFFFF);
        return std::string(buf);
    };
    auto num = [](double v) {
        char buf[32];
        auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
        return std::string(buf, ptr);
    };
    std::string out;
    // Lives across runs, because a paragraph ends at a newline and not at the end of a run. Its
    // alignment is that of the run that opened it.
    bool paragraphOpen = false;
    for (const TextRun& run : runs) {
        const TextFormat& f = run.format;
        size_t pos = run.begin;
        while (pos < run.end) {
            if (!paragraphOpen) {
                out += "<P ALIGN=\"" + std::string(alignNames[int(f.align.value_or(TextFormat::Align::Left))]) + "\">";
                paragraphOpen = true;
            }
            size_t nl = std::min(text.find('\n', pos), run.end);
            if (nl > pos) {
                std::string body = escape(text.substr(pos, nl - pos));
                if (f.underline.value_or(false)) body = "<U>" + body + "</U>";
                if (f.italic.value_or(false)) body = "<I>" + body + "</I>";
                if (f.bold.value_or(false)) body = "<B>" + body + "</B>";
                out += "<FONT FACE=\"" + escape(f.font.value_or("")) + "\" SIZE=\"" + num(f.size.value_or(12)) +
                       "\" COLOR=\"" + hex(f.color.value_or(0)) + "\">" + body + "</FONT>";
            }
            // The run ended before a newline, so the paragraph stays open for the next run.
            if (nl >= run.end) break;
            out += "</P>";
            paragraphOpen = false;
            pos = nl + 1;
        }
    }
    if (paragraphOpen) out += "</P>";
    return out;
}

}
