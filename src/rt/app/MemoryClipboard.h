#pragma once
#include "rt/app/Clipboard.h"

namespace rt::app {

// A clipboard private to the process: the headless application's, and the tests' double.
class MemoryClipboard : public Clipboard {
public:
    std::string text() const override { return _text; }
    void setText(const std::string& text) override { _text = text; }

private:
    std::string _text;
};

}
