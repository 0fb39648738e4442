#pragma once
#include <memory>
#include <string>

#include "rt/draw/BitmapData.h"

namespace rt::gpu {
class Texture;
}

// The framework's embedded pictures, drawn by the asset tools into the asset folder.
class EmbeddedPicture final {
public:
    EmbeddedPicture() = delete;

    static inline const std::string MESSAGE_CURSOR = "framework/mescsr.png";
    static inline const std::string GAME_OVER = "framework/gameover.png";
    static inline const std::string TIME_LABEL = "framework/time.png";
    static inline const std::string TIME_NUM = "framework/timenum.png";
    static inline const std::string TIME_NUM_SMALL = "framework/timenum_s.png";
    static inline const std::string TIME_NUM_RED = "framework/timenum_r.png";
    static inline const std::string TIME_NUM_SMALL_RED = "framework/timenum_sr.png";

    // A new texture of the picture, owned by the caller. A picture that cannot be read is traced
    // and stands in as one transparent pixel, so a broken install shows nothing rather than
    // stopping the game.
    static std::shared_ptr<rt::gpu::Texture> texture(const std::string& name);
    // The picture's pixels, by the same rule.
    static rt::draw::BitmapData bitmap(const std::string& name);
};
