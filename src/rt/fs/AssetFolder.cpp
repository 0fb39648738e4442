/*
 * Picks the asset folder from the environment on each call, or else from the program's location,
 * which is worked out once and kept.
 */
#include "rt/fs/AssetFolder.h"

#include <SDL.h>

#include <cstdlib>

namespace rt::fs {

std::filesystem::path AssetFolder::path() {
    if (const char* dir = std::getenv("SPIDER_ASSET_DIR"); dir && *dir) return dir;
    static const std::filesystem::path besideProgram = [] {
        char* base = SDL_GetBasePath();
        // Without a base path from SDL, the folder is relative to the working directory.
        std::filesystem::path folder = base ? std::filesystem::path(base) / "assets" : std::filesystem::path("assets");
        SDL_free(base);
        return folder;
    }();
    return besideProgram;
}

}
