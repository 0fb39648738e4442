#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "rt/app/Application.h"
#include "rt/draw/TextField.h"
#include "rt/draw/TextFormat.h"

namespace rt::gpu {
class Image;
class Scene;
}

// A tooltip box: a bordered, coloured native text field that shows a text near the pointer and
// glides after it every frame. It is shown above everything on the scene graph's stage; its place
// is in native stage pixels, like the pointer it follows.
class toolTips {
public:
    static constexpr int MAX_LINES = 10;
    static constexpr double FIXED_WIDTH = 300;
    static constexpr double BOX_ALPHA = 0.95;
    static inline const std::string ELLIPSIS = "...";
    static constexpr size_t LAST_WORDS = 24;   // characters past the halved cut that are tried one by one

    // Colours are six hexadecimal digits RRGGBB.
    explicit toolTips(rt::app::Application& stage, bool autosz = false, int32_t mgnl = 10, int32_t mgnr = 5,
                      int32_t mgnt = 4, int32_t mgnb = 4, const std::string& bgc = "738CCD",
                      const std::string& bdc = "2E4580", const std::string& ftc = "FFFFFF");
    ~toolTips();   // leaves the stage and stops following
    toolTips(const toolTips&) = delete;
    toolTips& operator=(const toolTips&) = delete;

    // Shows markup of the text fields' HTML subset (bold, paragraphs and their alignment, line
    // breaks, ...); texts from outside must come escaped, as RoomViewer::itemTipHtml has them.
    // A box that would take more than ten lines is cut in its text, keeping the formats, and
    // ends in "...".
    void setToolTips(const std::string& text);
    void delToolTips();
    // Puts the box where it belongs relative to the pointer at once.
    void resetPosition();

    double range = 50;   // vertical distance between the pointer and the box

    // The box, its place in native stage pixels and its picture (null while hidden).
    const rt::draw::TextField& field() const { return txtMC; }
    double x() const { return _x; }
    double y() const { return _y; }
    bool following() const { return _follow.active(); }
    const std::shared_ptr<rt::gpu::Image>& image() const { return _image; }

private:
    // The box's markup around a body.
    std::string html(const std::string& body) const;
    // The text shown, cut as far as needed; body gives the markup of a shown part.
    void fitText(const std::string& text, const std::function<std::string(const std::string& shown)>& body);
    void targetPosition(double& tx, double& ty) const;
    void follow();
    void place();
    void paint();

    std::string FC;
    uint32_t FS = 12;
    std::string FF = "sans";
    std::string BgC;
    std::string BoC;
    int32_t LD = 4;
    int32_t SP = 0;
    bool B = false;
    int32_t MGN_L;
    int32_t MGN_R;
    int32_t MGN_T;
    int32_t MGN_B;
    rt::app::Application& txtST;
    rt::draw::TextFormat txtFMT;
    rt::draw::TextField txtMC;

    double _x = 0;
    double _y = 0;
    double _pointerX = 0;
    double _pointerY = 0;
    std::shared_ptr<rt::gpu::Image> _image;
    rt::gpu::Scene* _scene = nullptr;
    rt::app::Subscription _pointer;
    rt::app::Subscription _follow;
};
