#pragma once
#include <string>

#include <gtest/gtest.h>

#include "game/solitaire/ComMobileSolitaire.h"
#include "rt/gpu/TextureAtlas.h"
#include "support/TestPaths.h"

namespace screentest {

// Gives the screens the game's atlas, as the running game does.
struct GameAtlas : ComMobileSolitaire {
    static void use() {
        const auto dir = testpaths::assetDir();
        _textureAtlas = rt::gpu::TextureAtlas::fromFiles(dir / "texture_s.png", dir / "texture_s.xml");
    }
};

// One stage size and language a screen is looked at in.
struct Look {
    const char* name;
    int width, height;
    const char* language;
};

// The phone and the tablet, each in English and Japanese.
inline auto looks() {
    return ::testing::Values(Look{"phone_en", 360, 640, "en"}, Look{"phone_ja", 360, 640, "ja"},
                             Look{"tablet_en", 768, 1024, "en"}, Look{"tablet_ja", 768, 1024, "ja"});
}

inline std::string lookName(const ::testing::TestParamInfo<Look>& info) { return info.param.name; }

}
