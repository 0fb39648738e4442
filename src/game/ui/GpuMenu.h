#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/GpuMenuBacking.h"
#include "rt/app/Application.h"
#include "rt/gpu/EventDispatcher.h"
#include "rt/gpu/Sprite.h"
#include "rt/tween/Handle.h"

namespace rt::gpu {
class Image;
class Quad;
class Stage;
}
class GpuMenuItem;

// A modal action sheet as wide as the stage's short side: an optional caption on black over a
// stack of full-width rows. It slides up from the bottom edge over a transparent backing that
// takes every touch outside it. A pressed row is reported at once ("quorvane_click") and again
// once the sheet has slid away ("closed"); the Back key chooses cancelId.
class GpuMenu : public rt::gpu::Sprite {
public:
    // Made with std::make_shared (the sheet hands itself to the stage and its tweens). Takes both
    // text sizes from the stage; throws without a scene graph.
    GpuMenu();
    ~GpuMenu() override;

    // One row per text, each with the tag at its position ("" where tags run short), all visible.
    void setItems(const std::vector<std::string>& texts, const std::vector<std::string>& tags = {});
    const std::string& caption() const { return _caption; }
    void setCaption(const std::string& value);
    // A hidden row keeps its index and takes no place. n out of range throws std::out_of_range.
    void setVisibleAt(int n, bool flag);
    bool getVisibleAt(int n) const;
    const std::string& getTagAt(int n) const;
    // The rows of the last build.
    std::string getTextAt(int n) const;
    std::shared_ptr<GpuMenuItem> getButtonAt(int n) const;
    int length() const { return int(_items.size()); }

    double fontSize() const { return _fontSize; }
    void setFontSize(double value) { _fontSize = value; }
    double captionFontSize() const { return _captionFontSize; }
    void setCaptionFontSize(double value) { _captionFontSize = value; }
    bool autoClose() const { return _autoClose; }
    void setAutoClose(bool value) { _autoClose = value; }
    int cancelId() const { return _cancelId; }
    void setCancelId(int value) { _cancelId = value; }   // -1: Back is left to other listeners
    bool shown() const { return _shown; }                // from the end of the slide in until hide

    void build();
    void show();
    void hide();
    void clearResource();
    // Stops listening, drops every listener, clears the parts, releases the backing and detaches.
    void dispose() override;

    static constexpr double SLIDE_TIME = 0.3;

private:
    static constexpr int BUILD_DONE = 0;
    static constexpr int BUILD_REQUEST = 1;
    static constexpr int BUILD_LAYOUT = 2;

    int checkedIndex(int n) const;
    double buildCaption(double m);
    void layOut();
    void setRowsTouchable(bool on);
    void slideTo(double y, std::function<void()> done);
    void listenForResize();
    void stopListeningForResize();
    void onRowTriggered(rt::gpu::Event& event);
    void onKeyDown(rt::app::KeyEvent& event);
    void onStageResize();
    void choose(int index);
    void closed();

    std::shared_ptr<rt::gpu::Quad> _whiteBacking;
    int _selectedIndex = -1;
    int _buildState = BUILD_DONE;
    GpuMenuBacking _modalBacking;
    std::string _caption;
    std::shared_ptr<rt::gpu::Quad> _captionBar;
    std::shared_ptr<rt::gpu::Image> _captionImage;   // its texture holds the caption's pixels
    double _fontSize;
    double _captionFontSize;
    bool _autoClose = true;
    int _cancelId = -1;
    bool _shown = false;
    std::vector<std::shared_ptr<GpuMenuItem>> _items;
    std::vector<std::string> _texts;
    std::vector<std::string> _tags;
    std::vector<bool> _visibles;

    rt::tween::Handle _slide;
    bool _closing = false;                          // sliding out
    rt::app::Subscription _keyDown;
    std::weak_ptr<rt::gpu::Stage> _resizeStage;
    rt::gpu::EventDispatcher::ListenerPtr _resizeListener;
    rt::gpu::EventDispatcher::ListenerPtr _rowListener;
};
