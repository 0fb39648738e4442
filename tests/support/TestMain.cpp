#include <gtest/gtest.h>

#include <cstdlib>

// Every test program runs headless: SDL's offscreen video, the software renderer and a silent
// audio driver, with the build's own assets, unless the caller's environment says otherwise.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SPIDER_ASSET_DIR", SPIDER_ASSET_DIR, 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
