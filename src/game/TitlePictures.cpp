/*
 * Puts the title screen's pictures on the overlay and keeps them fitted to the screen.
 * createItemPictures builds a scaled container, fills it with one picture or a grid of tiles,
 * plays them and centres the container below the system bar. relayout repeats the scaling and
 * placing after a size change and lays the tiles afresh, since their number depends on the screen.
 * waitLoadTitle is polled until loading ends and then places the title container or the flip-book.
 * finalTitle drops everything, and the destructor calls it too.
 */
#include "game/TitlePictures.h"

#include <algorithm>
#include <cmath>

#include "FlipAnime.h"
#include "FlipAnimeFactory.h"
#include "game/GameScreen.h"
#include "game/GameSetting.h"
#include "game/ScrBase.h"
#include "item/AnimeBitmap.h"
#include "item/ItemBitmap.h"
#include "item/ItemBitmapList.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Sprite.h"

namespace {

// Zero before the overlay exists, so the layout sums still work and use the full screen height.
double systemBar() { return GameScreen::scrBase ? GameScreen::scrBase->systemBarHeight() : 0; }

}

// Repeating finalTitle does no more work: the pointers are null and the picture list is empty
// after the first call.
TitlePictures::~TitlePictures() { finalTitle(); }

double TitlePictures::fitScale() {
    const auto* stage = GameScreen::nativeStage();
    if (!stage) return 1;
    // The smaller ratio wins so that the whole base area fits. A 1244 by 1000 stage with a bar of
    // 44 gives min(2, 956 / 478) = 2.
    return std::min(stage->stageWidth() / SCR_BASIC_WIDTH, (stage->stageHeight() - systemBar()) / SCR_BASIC_HEIGHT);
}

void TitlePictures::addAboveBackground(const std::shared_ptr<rt::gpu::DisplayObject>& object) {
    auto* overlay = GameScreen::scrBase.get();
    if (!overlay) return;
    const int background = overlay->bgColorShape ? overlay->getChildIndex(overlay->bgColorShape) : -1;
    // Without a background shape the index is -1, so the object goes to the very bottom. Each new
    // object lands directly above the background and therefore below those added earlier.
    overlay->addChildAt(object, background + 1);
}

void TitlePictures::createItemPictures(const GameSetting& setting, const ItemBitmapList& items) {
    // Clearing comes before the id check, so a setting of 0 also removes the pictures of an
    // earlier call.
    clearItemPictures();
    if (setting.titleBGImage == 0) return;
    _container = std::make_shared<rt::gpu::Sprite>();
    _container->setTouchable(false);
    addAboveBackground(_container);
    const double s = fitScale();
    _container->setScaleX(s);
    _container->setScaleY(s);
    const auto item = items.findItem(GameSetting::itemKey(setting.titleBGImage));
    if (!item) return;
    if (setting.titleBGTiled) {
        // The item and zoom are remembered because relayout has no access to the settings.
        _tiledItem = item;
        _tiledZoom = setting.titleBGZoom;
        tile(item, setting.titleBGZoom);
    } else {
        placeSingle(*addPicture(item, setting.titleBGZoom), *item);
    }
    for (const auto& picture : _pictures) picture->play();
    placeContainer();
}

std::shared_ptr<AnimeBitmap> TitlePictures::addPicture(const std::shared_ptr<ItemBitmap>& item, double zoom) {
    auto picture = std::make_shared<AnimeBitmap>();
    picture->setTouchable(false);
    picture->loadFrom(item);
    picture->setScaleX(zoom);
    picture->setScaleY(zoom);
    _container->addChild(picture);
    _pictures.push_back(picture);
    return picture;
}

// A character stands on its base point; anything else is centred in the band below the title.
void TitlePictures::placeSingle(AnimeBitmap& picture, const ItemBitmap& item) {
    if (item.iconType == ItemBitmap::ICON_TYPE_CHARA) {
        // The offset must be set before play, which for a character comes from the loop in
        // createItemPictures.
        picture.offset = IntPoint(-item.charaBasePos.x, -item.charaBasePos.y);   // taken by its first image when it plays
        picture.setX(CHARA_X);
        picture.setY(CHARA_Y);
        return;
    }
    picture.play();   // its first image gives its size
    // The drawn area may not start at the picture's origin, so its scaled left edge is taken off.
    // A width of 222 gives 200; with a left edge of -10 at scale 2, x becomes 220.
    picture.setX((SCR_BASIC_WIDTH - picture.width()) / 2 - picture.clientRect().left * picture.scaleX());
    picture.setY(BAND_TOP + (BAND_HEIGHT - picture.height()) / 2);
}

// Tiles cover the whole screen below the system bar, centred both ways. They are laid out in
// screen pixels and put into the scaled, centred container at the matching places, so the
// screen is covered whatever the fit scale.
void TitlePictures::tile(const std::shared_ptr<ItemBitmap>& item, double zoom) {
    // A throwaway picture is played just to measure one tile; it never enters the container or
    // _pictures.
    auto probe = std::make_shared<AnimeBitmap>();
    probe->loadFrom(item);
    probe->setScaleX(zoom);
    probe->setScaleY(zoom);
    probe->play();
    const double s = _container->scaleX();
    const double cx = probe->width() * s;
    const double cy = probe->height() * s;
    probe->stop();
    probe->finalize();
    // A tile without a size would keep the loops below from advancing. The negated test also
    // catches NaN.
    if (!(cx > 0) || !(cy > 0)) return;
    const double w = GameScreen::scrWidth, h = GameScreen::scrHeight, b = systemBar();
    const double left = (w - SCR_BASIC_WIDTH * s) / 2, top = b + (h - b - SCR_BASIC_HEIGHT * s) / 2;
    // Half the remainder, less one tile, starts the grid off the edge and keeps it symmetric.
    // Across 700 pixels with tiles of 200, x runs -150, 50, 250, 450, 650, leaving 50 visible
    // pixels at either side.
    for (double y = b + std::fmod(h - b, cy) / 2 - cy; y < h; y += cy) {
        for (double x = std::fmod(w, cx) / 2 - cx; x < w; x += cx) {
            auto picture = addPicture(item, zoom);
            picture->play();
            const Rect client = picture->clientRect();
            // Undoes the container's position and scale: with left 50 and scale 2, screen x 250
            // becomes 100 in the container.
            picture->setX((x - left) / s - client.left * zoom);
            picture->setY((y - top) / s - client.top * zoom);
        }
    }
}

void TitlePictures::placeContainer() {
    if (!_container) return;
    const double s = _container->scaleX(), b = systemBar();
    _container->setX((GameScreen::scrWidth - SCR_BASIC_WIDTH * s) / 2);
    _container->setY(b + (GameScreen::scrHeight - b - SCR_BASIC_HEIGHT * s) / 2);
}

void TitlePictures::clearItemPictures() {
    for (const auto& picture : _pictures) {
        picture->finalize();
        picture->removeFromParent();
    }
    _pictures.clear();
    _tiledItem.reset();
    if (_container) _container->removeFromParent(true);
    _container.reset();
}

void TitlePictures::finalTitle() {
    clearItemPictures();
    if (_titleText) _titleText->removeFromParent(true);
    if (_titleAnime) _titleAnime->removeFromParent(true);
    if (_titleContainer) _titleContainer->removeFromParent(true);
    _titleText.reset();
    _titleAnime.reset();
    _titleContainer.reset();
}

void TitlePictures::centreBelowBar(rt::gpu::DisplayObject& object) {
    const double b = systemBar();
    object.setX((GameScreen::scrWidth - object.width()) / 2);
    object.setY(b + (GameScreen::scrHeight - b - object.height()) / 2);
}

void TitlePictures::relayout() {
    const double s = fitScale();
    if (_titleText) {
        _titleText->setScaleX(s);
        _titleText->setScaleY(s);
        _titleText->setX((GameScreen::scrWidth - _titleText->width()) / 2);
    }
    if (_container) {
        _container->setScaleX(s);
        _container->setScaleY(s);
        placeContainer();
        // _tiledItem is set just for a tiled title, so a single picture is kept and merely follows
        // the container.
        if (auto item = _tiledItem) {
            for (const auto& picture : _pictures) {
                picture->finalize();
                picture->removeFromParent();
            }
            _pictures.clear();
            tile(item, _tiledZoom);
        }
    }
    for (rt::gpu::DisplayObject* object : {static_cast<rt::gpu::DisplayObject*>(_titleAnime.get()),
                                           static_cast<rt::gpu::DisplayObject*>(_titleContainer.get())}) {
        if (!object) continue;
        object->setScaleX(s);
        object->setScaleY(s);
        centreBelowBar(*object);
    }
}

bool TitlePictures::waitLoadTitle() {
    if (FlipAnimeFactory::BGLoadingCount() > 0 || (_titleAnime && _titleAnime->loading())) return false;
    if (_titleContainer) {
        // The container takes precedence: when both are set, the flip-book is neither centred nor
        // added here.
        centreBelowBar(*_titleContainer);
    } else if (_titleAnime) {
        // The image is updated before centring, because centreBelowBar reads the object's width
        // and height.
        _titleAnime->updateImage();
        centreBelowBar(*_titleAnime);
        addAboveBackground(_titleAnime);
    }
    return true;
}

void TitlePictures::backTitle() {
    if (_titleContainer) _titleContainer->setVisible(true);
    if (_titleAnime) _titleAnime->setVisible(true);
}
