#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/ui/GpuPaintedSprite.h"
#include "rt/gpu/EventDispatcher.h"
#include "rt/gpu/Point.h"

namespace rt::gpu {
class Image;
class Quad;
class TextField;
class Texture;
class TouchEvent;
}
class GpuButton;
class GpuButtonBar;
class GpuImage;
class GpuRadioButton;
class GpuSlider;
class GpuToggleSwitch;
class ListPanel;

// One row of a ListPanel: an optional atlas icon and a word-wrapped label on the left, at most one
// value control and an optional value text right-aligned on the right. It repaints on the frame
// after a change, and at once when its control reports "resize". The control's "select", "change"
// and "triggered" are sent on from the row. Radio-bar rows show a check mark, light up while
// pressed and uncheck the other radio-bar rows of their group when checked.
class ListPanelItem : public GpuPaintedSprite {
public:
    static constexpr int VALUETYPE_NONE = 0;
    static constexpr int VALUETYPE_TOGGLESWITCH = 1;
    static constexpr int VALUETYPE_BUTTON = 2;
    static constexpr int VALUETYPE_BUTTONBAR = 3;
    static constexpr int VALUETYPE_IMAGE = 4;
    static constexpr int VALUETYPE_SLIDER = 5;
    static constexpr int VALUETYPE_TEXT = 6;
    static constexpr int VALUETYPE_RADIOBUTTON = 7;
    static constexpr int VALUETYPE_RADIOBAR = 8;

    // A hair below 12/7, so a font size of 14 gives controls 23 high.
    static constexpr double CONTROL_HEIGHT_FACTOR = 1.714285714285714;
    static constexpr uint32_t PRESS_COLOR = 0x88A6FE;
    static constexpr uint32_t CHECK_COLOR = 0x18C442;

    // A press moving this far (5 mm) in x or y is cancelled; every new row sets it from the DPI.
    static inline double CLICK_THRESHOLD = 0;

    // The height of the switch, button and bar controls for a font size.
    static int controlHeight(double fontSize);

    // Made by ListPanel::addItem; the row keeps its list weakly.
    static std::shared_ptr<ListPanelItem> create(const std::shared_ptr<ListPanel>& owner);
    // dispose frees what the row painted, its control, the check mark and `objects` too.
    ~ListPanelItem() override;

    // Each setter stores the value and repaints on the next frame.
    const std::string& text() const { return _text; }
    void setText(const std::string& value);
    const std::string& textureName() const { return _textureName; }
    void setTextureName(const std::string& value);
    // 0: the list's width less its padding on both sides.
    double width() const;
    void setWidth(double value) override;
    // 0: the list's default height.
    double height() const;
    void setHeight(double value) override;
    double fontSize() const { return _fontSize; }
    void setFontSize(double value);
    bool fontBold() const { return _fontBold; }
    void setFontBold(bool value);
    uint32_t fontColor() const { return _fontColor; }
    void setFontColor(uint32_t value);
    int fontShadeColor() const { return _fontShadeColor; }   // negative: no shadow
    void setFontShadeColor(int value);
    const std::string& valueText() const { return _valueText; }
    void setValueText(const std::string& value);
    double textFontSize() const { return _textFontSize; }
    void setTextFontSize(double value);
    bool textFontBold() const { return _textFontBold; }
    void setTextFontBold(bool value);
    uint32_t textFontColor() const { return _textFontColor; }
    void setTextFontColor(uint32_t value);
    int textFontShadeColor() const { return _textFontShadeColor; }
    void setTextFontShadeColor(int value);

    // Asks for one repaint on the next frame; several requests in a frame give one.
    void requestBuild() { scheduleBuild(); }

    // Replaces the control (or check mark) by the one of the new type; an equal type keeps it.
    int valueType() const { return _valueType; }
    void setValueType(int value);
    const std::shared_ptr<GpuToggleSwitch>& toggleSwitch() const { return _toggleSwitch; }
    const std::shared_ptr<GpuButton>& button() const { return _button; }
    const std::shared_ptr<GpuButtonBar>& buttonBar() const { return _buttonBar; }
    const std::shared_ptr<GpuImage>& image() const { return _image; }
    const std::shared_ptr<GpuSlider>& slider() const { return _slider; }
    const std::shared_ptr<GpuRadioButton>& radioButton() const { return _radioButton; }

    // Checking unchecks the other radio-bar rows of the list with the same groupId. Sends nothing.
    bool checked() const { return _checked; }
    void setChecked(bool value);

    // What the last paint made, for the list's owners and for tests.
    const std::shared_ptr<rt::gpu::Image>& textImage() const { return _textImage; }
    // The caption as drawn: its lines, joined by "\n".
    const std::string& captionLines() const { return _captionLines; }
    const std::shared_ptr<rt::gpu::Image>& textShadeImage() const { return _textShadeImage; }
    const std::shared_ptr<rt::gpu::Image>& iconImage() const { return _iconImage; }
    const std::shared_ptr<rt::gpu::TextField>& textFieldBody() const { return _textFieldBody; }
    const std::shared_ptr<rt::gpu::TextField>& textFieldBodyShade() const { return _textFieldBodyShade; }
    const std::shared_ptr<rt::gpu::Image>& checkImage() const { return _checkImage; }
    const std::shared_ptr<rt::gpu::Quad>& background() const { return _quad; }

    bool bottomLine = true;   // the list puts a divider below this row (never below the last)
    int groupId = 0;          // radio-bar group
    // Display objects the caller added to the row; freed with it, textures included.
    std::vector<std::shared_ptr<rt::gpu::DisplayObject>> objects;

private:
    explicit ListPanelItem(const std::shared_ptr<ListPanel>& owner);
    void initialize();

    void build() override;
    void releaseParts() override;
    std::shared_ptr<rt::gpu::DisplayObject> control() const;
    rt::gpu::Point controlSize() const;
    void createControl(double f);
    void attachControl(const std::shared_ptr<rt::gpu::DisplayObject>& control, std::initializer_list<const char*> types);
    void freeControl();
    void paintCheckMark(double f);
    void freeLabel();
    void freeValueText();
    double placeIcon(double h);
    double placeValueText(double w, double h, double minx);
    void placeLabel(double h, double minx, double iconWidth);
    std::shared_ptr<rt::gpu::TextField> makeValueText(uint32_t color) const;
    std::string wrapLabel(double lw) const;
    std::shared_ptr<rt::gpu::Image> makeLabel(uint32_t color) const;
    void onControlEvent(rt::gpu::Event& event);
    void onQuadTouch(rt::gpu::TouchEvent& event);
    void uncheckGroup();

    std::weak_ptr<ListPanel> _owner;
    std::string _text;
    std::string _captionLines;
    std::string _textureName;
    std::shared_ptr<rt::gpu::Image> _textImage;
    std::shared_ptr<rt::gpu::Image> _textShadeImage;
    double _fontSize;
    bool _fontBold = true;
    uint32_t _fontColor;
    int _fontShadeColor = -1;
    double _width = 0;
    double _height = 0;
    std::shared_ptr<rt::gpu::Image> _iconImage;
    int _valueType = VALUETYPE_NONE;
    std::shared_ptr<GpuToggleSwitch> _toggleSwitch;
    std::shared_ptr<GpuButton> _button;
    std::shared_ptr<GpuButtonBar> _buttonBar;
    std::shared_ptr<GpuImage> _image;
    std::shared_ptr<GpuSlider> _slider;
    std::shared_ptr<rt::gpu::TextField> _textFieldBody;
    std::shared_ptr<rt::gpu::TextField> _textFieldBodyShade;
    std::string _valueText;
    double _textFontSize;
    bool _textFontBold = true;
    uint32_t _textFontColor;
    int _textFontShadeColor = -1;
    std::shared_ptr<GpuRadioButton> _radioButton;
    std::shared_ptr<rt::gpu::Quad> _quad;
    bool _checked = false;
    std::shared_ptr<rt::gpu::Texture> _checkTexture;   // the painted check mark; holds its pixels
    std::shared_ptr<rt::gpu::Image> _checkImage;
    std::optional<rt::gpu::Point> _touchPos;
    int _touchId = -1;   // the finger of the pending press

    rt::gpu::EventDispatcher::ListenerPtr _controlListener;
};
