#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rt/app/Application.h"
#include "rt/draw/Sprite.h"
#include "rt/draw/TextField.h"
#include "rt/gpu/EventDispatcher.h"
#include "rt/tween/Handle.h"

class RecommendView;
namespace rt::gpu {
class Image;
class Scene;
class TouchEvent;
}

// The recommended games as a grid of picture tiles under a caption, floating above the whole
// scene. It stays invisible until every tile has its picture or has given up on it, then fades in
// and reports "loaded" (onLoaded). A finger on a tile grows it; lifting it there opens the game's
// web address in the system browser.
class RecommendViewList : public rt::draw::Sprite, public std::enable_shared_from_this<RecommendViewList> {
public:
    static constexpr double ITEM_WIDTH = 160;
    static constexpr double ITEM_HEIGHT = 160;
    static constexpr double GAP_X = 48;
    static constexpr double GAP_Y = 40;
    static inline const std::string CAPTION_EN = "Play More Games!";
    static inline const std::string CAPTION_JA = "こちらのゲームもおすすめ！";

    RecommendViewList();
    ~RecommendViewList() override;

    // Shows the grid on the scene's stage, above everything there.
    void addToStage(rt::gpu::Scene& scene);

    std::shared_ptr<RecommendView> addItem(int id, const std::string& title, const std::string& url, const std::string& image);
    void close();      // fades out in 0.3 s, then disposes itself
    void dispose();

    int cols() const { return _cols; }
    void setCols(int value);
    int rows() const { return _rows; }
    void setRows(int value);
    int loadingCount() const { return _loadingCount; }
    const std::vector<std::shared_ptr<RecommendView>>& tiles() const { return _tiles; }
    const rt::draw::TextField& caption() const { return *_caption; }
    const std::shared_ptr<rt::gpu::Image>& image() const { return _image; }
    double gridWidth() const;
    double gridHeight() const;

    std::function<void()> onLoaded;    // "loaded": the last waiting tile is done
    std::function<void()> onResized;   // "scrsize": the grid followed a stage resize

private:
    void onTileLoaded();
    void layout();
    void placeOnStage();
    void repaint();
    void onTouch(rt::gpu::TouchEvent& event);
    std::shared_ptr<RecommendView> tileAt(double stageX, double stageY) const;
    void rollOver(const std::shared_ptr<RecommendView>& tile);
    void openTile(const RecommendView& tile);
    static void leaveFullScreen(rt::app::Application& app);

    int _cols = 3;
    int _rows = 2;
    int _loadingCount = 0;
    std::shared_ptr<rt::draw::TextField> _caption;
    std::vector<std::shared_ptr<RecommendView>> _tiles;
    rt::gpu::Scene* _scene = nullptr;
    std::shared_ptr<rt::gpu::Image> _image;
    rt::gpu::EventDispatcher::ListenerPtr _touch;
    std::shared_ptr<RecommendView> _pressed;
    std::shared_ptr<RecommendView> _over;
    bool _dirty = true;
    bool _disposed = false;
    rt::tween::Handle _fade;
    rt::app::Subscription _frame;
    rt::app::Subscription _resize;
};
