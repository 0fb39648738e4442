/*
 * Reads a named picture from the asset folder into pixels and makes a texture from them; a failed
 * read is settled in the pixel step, so the texture step has no error path.
 */
#include "game/EmbeddedPicture.h"

#include <exception>

#include "rt/app/Application.h"
#include "rt/draw/BitmapData.h"
#include "rt/draw/ImageCodec.h"
#include "rt/fs/AssetFolder.h"
#include "rt/gpu/Texture.h"

std::shared_ptr<rt::gpu::Texture> EmbeddedPicture::texture(const std::string& name) {
    return rt::gpu::Texture::fromBitmapData(bitmap(name));
}

rt::draw::BitmapData EmbeddedPicture::bitmap(const std::string& name) {
    try {
        return rt::draw::ImageCodec::loadImage(rt::fs::AssetFolder::file(name));
    } catch (const std::exception& error) {
        rt::app::trace(std::string("cannot load ") + name + ": " + error.what());
        return rt::draw::BitmapData(1, 1, true, 0);
    }
}
