#pragma once
#include <memory>
#include <string>

namespace rt::gpu {
class Texture;
}

// The framework's embedded pictures, drawn by the asset tools into the asset folder.
class EmbeddedPicture final {
public:
    EmbeddedPicture() = delete;

    static inline const std::string MESSAGE_CURSOR = "framework/mescsr.png";
    static inline const std::string GAME_OVER = "framework/gameover.png";

    // A new texture of the picture, owned by the caller. A picture that cannot be read is traced
    // and stands in as one transparent pixel, so a broken install shows nothing rather than
    // stopping the game.
    static std::shared_ptr<rt::gpu::Texture> texture(const std::string& name);
};
