#pragma once
#include <string>

namespace rt::app {

// The system clipboard's text. The application holds one; tests swap in a MemoryClipboard so
// they neither read nor overwrite the user's own clipboard.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual std::string text() const = 0;            // UTF-8; "" when the clipboard holds no text
    virtual void setText(const std::string& text) = 0;
};

}
