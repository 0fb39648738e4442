#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/ui/GpuMenuBacking.h"
#include "rt/app/Application.h"
#include "rt/gpu/EventDispatcher.h"
#include "rt/gpu/Sprite.h"
#include "rt/tween/Handle.h"

namespace rt::gpu {
class Stage;
class TextureAtlas;
}
class GpuButton;
class ListPanel;

// A modal single-choice sheet that slides up from the bottom edge over a transparent backing:
// a black caption bar, a white list of radio-bar rows and a grey bar with Cancel and OK. Once it
// has slid away it sends "closed" with the checked row, or -1 for Cancel, Back or no choice.
class GpuRadioDialog : public rt::gpu::Sprite {
public:
    // Made with std::make_shared. The atlas (the caller's; may be null) gives the rows their icons.
    // Throws without a scene graph.
    explicit GpuRadioDialog(std::shared_ptr<rt::gpu::TextureAtlas> atlas);
    ~GpuRadioDialog() override;

    const std::string& caption() const { return _caption; }
    void setCaption(const std::string& value);
    // Rows are set from 0 upward: n may name a row or the next one. Throws std::out_of_range.
    void setItemAt(int n, const std::string& text, const std::string& iconName = "");
    void removeItem(int n);
    const std::string& getTextAt(int n) const;
    const std::string& getIconNameAt(int n) const;
    int length() const { return int(_texts.size()); }

    // The row checked at build; after closing, the chosen row or -1. On a built dialog an index of
    // 0 or more checks that row at once and must name one (else std::out_of_range).
    int selectedIndex() const { return _selectedIndex; }
    void setSelectedIndex(int value);

    // Read by the next build.
    bool cancelable = true;
    std::string okText = "OK";
    std::string cancelText = "Cancel";

    bool shown() const { return _shown; }
    void show();
    void hide();

    // What the last build made, for the owner and tests.
    const std::shared_ptr<ListPanel>& list() const { return _list; }
    const std::vector<std::shared_ptr<GpuButton>>& buttons() const { return _buttons; }

    // Stops the slide and the listening, detaches, releases every part and the backing.
    void dispose() override;

    static constexpr double SLIDE_TIME = 0.3;

private:
    int checkedRow(int n) const;
    int firstChecked() const;
    void release();
    void build();
    double buildCaption(double wd, double f);
    void buildList(double wd, double f, double m, double H);
    void buildButtons(double wd, double f, double barY);
    void addPart(std::shared_ptr<rt::gpu::DisplayObject> part);
    void slideTo(double y, std::function<void()> done);
    void listenForResize();
    void stopListeningForResize();
    void onButtonTriggered(rt::gpu::Event& event);
    void onKeyDown(rt::app::KeyEvent& event);
    void onStageResize();
    void closed();

    std::shared_ptr<rt::gpu::TextureAtlas> _textureAtlas;
    bool _built = false;
    bool _shown = false;
    std::shared_ptr<ListPanel> _list;
    rt::tween::Handle _slide;
    std::string _caption;
    int _selectedIndex = -1;
    GpuMenuBacking _modalBacking;
    std::vector<std::shared_ptr<rt::gpu::DisplayObject>> _parts;
    std::vector<std::string> _texts;
    std::vector<std::string> _iconNames;
    std::vector<std::shared_ptr<GpuButton>> _buttons;

    rt::app::Subscription _keyDown;
    std::weak_ptr<rt::gpu::Stage> _resizeStage;
    rt::gpu::EventDispatcher::ListenerPtr _resizeListener;
    rt::gpu::EventDispatcher::ListenerPtr _buttonListener;
};
