#pragma once
#include "rt/app/Clipboard.h"

namespace rt::app::detail {

// The window system's clipboard through SDL. A clipboard that cannot be written is traced, not
// thrown: copying is never worth stopping a frame for.
class SystemClipboard : public Clipboard {
public:
    std::string text() const override;
    void setText(const std::string& text) override;
};

}
