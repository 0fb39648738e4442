#pragma once
#include <memory>
#include <string>
#include <vector>

namespace rt::audio {
class Sound;
}
namespace rt::gpu {
class Texture;
class TextureAtlas;
}

// Loads what the Spider table is drawn and heard with: the card atlas, chosen large or small by
// the screen the game starts on and handed to the solitaire base, the buttons and the texture
// regions for the whole run; the card backs cut from it; the sound effects and the game music.
// A file missing from the assets is traced and left out, so the game plays on with the painted
// looks or in silence. It keeps nothing itself: the command holds what it hands back.
class SpiderResources {
public:
    // Whether a screen of that size counts as large, in either orientation.
    static bool isLargeScreen(int width, int height, int largeShortSide, int largeLongSide);
    struct AtlasChoice {
        std::string small, large;
        int largeShortSide, largeLongSide;
    };
    // Picks the atlas by the native stage's size, which becomes the run's viewport size, and
    // adopts it; true when the screen counts as large.
    static bool prepareAtlas(const AtlasChoice& choice);
    // Starts decoding the picture of the atlas prepareAtlas will pick, so that it is ready by then.
    static void prefetchAtlas(const AtlasChoice& choice);
    // Loads the named atlas and makes it the run's: the base's class-wide atlas and page, the
    // texture regions and the buttons' looks. Null (and nothing changed) when it cannot be read.
    static std::shared_ptr<rt::gpu::TextureAtlas> adoptAtlas(const std::string& name);
    // The atlas's card back of that number, null when the atlas lacks it.
    static std::shared_ptr<rt::gpu::Texture> cardBack(rt::gpu::TextureAtlas& atlas, int number);
    // The same, or the fallback number's when the atlas lacks it, so a card is never drawn bare.
    static std::shared_ptr<rt::gpu::Texture> cardBack(rt::gpu::TextureAtlas& atlas, int number, int fallback);
    static std::shared_ptr<rt::audio::Sound> loadSound(const std::string& file);
    template <typename Files> static std::vector<std::shared_ptr<rt::audio::Sound>> loadSounds(const Files& files) {
        std::vector<std::shared_ptr<rt::audio::Sound>> sounds;
        for (const char* file : files) sounds.push_back(loadSound(file));
        return sounds;
    }

private:
    static bool largeStage(const AtlasChoice& choice);
    static std::shared_ptr<rt::gpu::TextureAtlas> loadAtlas(const std::string& name);
};
