#include "game/EmbeddedPicture.h"

#include <exception>

#include "rt/app/Application.h"
#include "rt/draw/BitmapData.h"
#include "rt/fs/AssetFolder.h"
#include "rt/gpu/Texture.h"

std::shared_ptr<rt::gpu::Texture> EmbeddedPicture::texture(const std::string& name) {
    try {
        return rt::gpu::Texture::fromPngFile(rt::fs::AssetFolder::file(name));
    } catch (const std::exception& error) {
        rt::app::trace(std::string("cannot load ") + name + ": " + error.what());
        return rt::gpu::Texture::fromBitmapData(rt::draw::BitmapData(1, 1, true, 0));
    }
}
