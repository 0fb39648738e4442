#pragma once
#include <memory>
#include <vector>

class AnimeBitmap;
class FlipAnime;
class GameSetting;
class ItemBitmap;
class ItemBitmapList;
namespace rt::gpu {
class DisplayObject;
class Sprite;
}

// The pictures behind the framework's title screen: a room item played once in a fixed spot or
// tiled over the screen, and three further slots (a title text picture, a title flip-book and a
// title container). They are laid out in a base area of 622 by 478 units, scaled to fit the
// screen below the system bar, on the overlay just above its background colour.
class TitlePictures {
public:
    static constexpr double SCR_BASIC_WIDTH = 622;
    static constexpr double SCR_BASIC_HEIGHT = 478;
    // Where the base area's band for a single picture runs, and where a character stands in it.
    static constexpr double BAND_TOP = 100;
    static constexpr double BAND_HEIGHT = 278;
    static constexpr double CHARA_X = 311;
    static constexpr double CHARA_Y = 348;

    TitlePictures() = default;
    ~TitlePictures();
    TitlePictures(const TitlePictures&) = delete;
    TitlePictures& operator=(const TitlePictures&) = delete;

    // min(native stage width / 622, (native stage height - system bar) / 478); 1 without a stage.
    static double fitScale();

    // Builds the item pictures from the settings' title item (none when its id is 0), looked up in
    // items; replaces earlier ones. An id the registry lacks leaves an empty, scaled container.
    void createItemPictures(const GameSetting& setting, const ItemBitmapList& items);
    void clearItemPictures();
    // Leaving the title: the item pictures and the three slots go.
    void finalTitle();
    // The screen changed size: every picture takes the fit scale and its place again.
    void relayout();
    // Once a frame while the title loads: false while a background or the title flip-book still
    // loads; then places the title container or shows the flip-book, and returns true.
    bool waitLoadTitle();
    // The title is shown again: the container and the flip-book become visible.
    void backTitle();

    // The further slots, filled by a game that has them; each is taken off the overlay by finalTitle.
    void setTitleText(std::shared_ptr<rt::gpu::DisplayObject> picture) { _titleText = std::move(picture); }
    void setTitleAnime(std::shared_ptr<FlipAnime> anime) { _titleAnime = std::move(anime); }
    void setTitleContainer(std::shared_ptr<rt::gpu::Sprite> container) { _titleContainer = std::move(container); }

    const std::shared_ptr<rt::gpu::Sprite>& container() const { return _container; }
    const std::vector<std::shared_ptr<AnimeBitmap>>& pictures() const { return _pictures; }
    const std::shared_ptr<rt::gpu::DisplayObject>& titleText() const { return _titleText; }
    const std::shared_ptr<FlipAnime>& titleAnime() const { return _titleAnime; }
    const std::shared_ptr<rt::gpu::Sprite>& titleContainer() const { return _titleContainer; }

private:
    std::shared_ptr<AnimeBitmap> addPicture(const std::shared_ptr<ItemBitmap>& item, double zoom);
    void placeSingle(AnimeBitmap& picture, const ItemBitmap& item);
    void tile(const std::shared_ptr<ItemBitmap>& item, double zoom);
    void placeContainer();
    static void centreBelowBar(rt::gpu::DisplayObject& object);
    static void addAboveBackground(const std::shared_ptr<rt::gpu::DisplayObject>& object);

    std::shared_ptr<rt::gpu::Sprite> _container;
    std::vector<std::shared_ptr<AnimeBitmap>> _pictures;
    std::shared_ptr<rt::gpu::DisplayObject> _titleText;
    std::shared_ptr<FlipAnime> _titleAnime;
    std::shared_ptr<rt::gpu::Sprite> _titleContainer;
    std::shared_ptr<ItemBitmap> _tiledItem;   // kept to lay the tiles again when the screen changes
    double _tiledZoom = 1;
};
