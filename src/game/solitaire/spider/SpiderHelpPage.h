#pragma once
#include <optional>
#include <string>
#include <vector>

#include "rt/codec/Bytes.h"

// The help page embedded in the application, in English or Japanese, with the seven pictures it
// shows under the names it refers to them by.
struct SpiderHelpPage {
    static inline const std::vector<std::string> PICTURE_NAMES = {"close.png", "suit0.png", "suit1.png", "suit2.png",
                                                                  "suit3.png", "joker.png", "help.png"};

    std::string html;
    std::vector<rt::codec::Bytes> pictures;
    std::vector<std::string> names;

    // From the asset folder's "help/"; none without the page. A missing picture is traced and
    // left out, so the page shows without it.
    static std::optional<SpiderHelpPage> load(bool english);
};
