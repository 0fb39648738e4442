/*
 * Picks the card atlas by the stage size, shares it with the table class, the texture regions and
 * the buttons, and loads card backs and sounds. prefetchAtlas and prepareAtlas both ask
 * largeStage, so with the same choice and stage size they settle on the same picture. A load that
 * throws a standard exception ends here as a null pointer, which callers have to expect.
 */
#include "game/solitaire/SpiderResources.h"

#include <algorithm>
#include <stdexcept>

#include "game/GameScreen.h"
#include "game/QuorvaneButton.h"
#include "game/QuorvaneButtonDisplayState.h"
#include "game/TextureRegionList.h"
#include "game/solitaire/ComMobileSolitaire.h"
#include "rt/app/Application.h"
#include "rt/audio/Sound.h"
#include "rt/draw/Prefetch.h"
#include "rt/fs/AssetFolder.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TextureAtlas.h"

namespace {

// Only 0 to 9 are padded: 7 gives "07", while 12 and -1 stay as they are.
std::string twoDigits(int n) { return (n >= 0 && n < 10 ? "0" : "") + std::to_string(n); }

}

// The sides are sorted first, so with limits 600 and 900 both 960x640 and 640x960 are large, but
// 1200x500 is not.
bool SpiderResources::isLargeScreen(int width, int height, int largeShortSide, int largeLongSide) {
    return std::min(width, height) >= largeShortSide && std::max(width, height) >= largeLongSide;
}

// Chosen once by the screen the game starts on; turning the phone later keeps it.
bool SpiderResources::prepareAtlas(const AtlasChoice& choice) {
    const rt::app::Application* stage = GameScreen::nativeStage();
    // Without a native stage the size becomes 0 by 0 and largeStage answers false, so the small
    // atlas is taken.
    ComMobileSolitaire::SCRSIZE_CX = stage ? stage->stageWidth() : 0;
    ComMobileSolitaire::SCRSIZE_CY = stage ? stage->stageHeight() : 0;
    const bool large = largeStage(choice);
    QuorvaneButtonDisplayState::bigSize = large;
    adoptAtlas(large ? choice.large : choice.small);
    return large;
}

void SpiderResources::prefetchAtlas(const AtlasChoice& choice) {
    rt::draw::Prefetch::image(rt::fs::AssetFolder::file((largeStage(choice) ? choice.large : choice.small) + ".png"));
}

bool SpiderResources::largeStage(const AtlasChoice& choice) {
    const rt::app::Application* stage = GameScreen::nativeStage();
    return stage && isLargeScreen(stage->stageWidth(), stage->stageHeight(), choice.largeShortSide, choice.largeLongSide);
}

std::shared_ptr<rt::gpu::TextureAtlas> SpiderResources::adoptAtlas(const std::string& name) {
    auto atlas = loadAtlas(name);
    ComMobileSolitaire::setTextureAtlas(atlas);
    // The list is made once; later calls only swap the atlas inside it.
    if (!GameScreen::textureRegions) GameScreen::textureRegions = std::make_shared<TextureRegionList>();
    GameScreen::textureRegions->textureAtlas = atlas;
    QuorvaneButton::setTextureRegions(GameScreen::textureRegions);
    return atlas;
}

// A missing or damaged atlas is traced, and the game goes on with the painted looks.
std::shared_ptr<rt::gpu::TextureAtlas> SpiderResources::loadAtlas(const std::string& name) {
    try {
        return rt::gpu::TextureAtlas::fromFiles(rt::fs::AssetFolder::file(name + ".png"), rt::fs::AssetFolder::file(name + ".xml"));
    } catch (const std::exception& e) {
        rt::app::trace("texture atlas " + name + " not loaded: " + e.what());
        return nullptr;
    }
}

std::shared_ptr<rt::gpu::Texture> SpiderResources::cardBack(rt::gpu::TextureAtlas& atlas, int number) {
    // Number 3 asks for "card_back03".
    return atlas.getTexture("card_back" + twoDigits(number));
}

std::shared_ptr<rt::gpu::Texture> SpiderResources::cardBack(rt::gpu::TextureAtlas& atlas, int number, int fallback) {
    auto back = cardBack(atlas, number);
    // The fallback goes through the same lookup, so the result is still null when the atlas has
    // neither back.
    return back ? back : cardBack(atlas, fallback);
}

// A sound that is missing from the assets is traced and stays silent; the game plays on.
std::shared_ptr<rt::audio::Sound> SpiderResources::loadSound(const std::string& file) {
    try {
        return std::make_shared<rt::audio::Sound>(rt::fs::AssetFolder::file("sound") / file);
    } catch (const std::exception& e) {
        rt::app::trace("sound " + file + " not loaded: " + e.what());
        // loadSounds stores this null in the file's place, so the sounds after it keep their
        // numbers.
        return nullptr;
    }
}
