#include "general/toolTips.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "general/CGUtil.h"
#include "rt/draw/HtmlParser.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Scene.h"
#include "rt/gpu/Texture.h"

namespace {

uint32_t hexColor(const std::string& rrggbb) {
    uint32_t value = 0;
    std::from_chars(rrggbb.data(), rrggbb.data() + rrggbb.size(), value, 16);
    return value & 0xFFFFFF;
}

// Byte offsets of the starts of the text's characters, and its end.
std::vector<size_t> characterEnds(const std::string& text) {
    std::vector<size_t> ends{0};
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && i > 0) ends.push_back(i);
    }
    if (!text.empty()) ends.push_back(text.size());
    return ends;
}

}

// The runs of a text cut to length bytes and followed by an ellipsis, which takes the format of
// the last character kept.
std::vector<rt::draw::TextRun> runsFor(const std::vector<rt::draw::TextRun>& runs, size_t length) {
    std::vector<rt::draw::TextRun> kept;
    for (const auto& run : runs) {
        if (run.begin >= length) break;
        kept.push_back(run);
        kept.back().end = std::min(run.end, length);
    }
    if (!kept.empty()) kept.back().end = length;
    return kept;
}

toolTips::toolTips(rt::app::Application& stage, bool autosz, int32_t mgnl, int32_t mgnr, int32_t mgnt, int32_t mgnb,
                   const std::string& bgc, const std::string& bdc, const std::string& ftc)
    : FC(ftc), BgC(bgc), BoC(bdc), MGN_L(mgnl), MGN_R(mgnr), MGN_T(mgnt), MGN_B(mgnb), txtST(stage) {
    txtFMT.font = FF;
    txtFMT.size = FS;
    txtFMT.leading = LD;
    txtFMT.color = hexColor(FC);
    txtFMT.letterSpacing = SP;
    txtFMT.bold = B;
    txtFMT.leftMargin = MGN_L;
    txtFMT.rightMargin = MGN_R;
    txtMC.setDefaultTextFormat(txtFMT);
    txtMC.setAutoSize(rt::draw::TextField::AutoSize::Left);
    txtMC.setSelectable(false);
    txtMC.setMultiline(true);
    txtMC.setBorder(true);
    txtMC.setBackground(true);
    txtMC.setBackgroundColor(hexColor(BgC));
    txtMC.setBorderColor(hexColor(BoC));
    txtMC.setAlpha(BOX_ALPHA);
    txtMC.setWordWrap(!autosz);
    if (!autosz) txtMC.setWidth(FIXED_WIDTH);
    _pointer = txtST.onTouch([this](const rt::app::TouchPoint& point) {
        _pointerX = point.x;
        _pointerY = point.y;
    });
}

toolTips::~toolTips() { delToolTips(); }

// The markup is parsed once; each cut is written back from the parsed text and its formats, so
// a cut never splits a tag or an entity.
void toolTips::setToolTips(const std::string& text) {
    txtFMT.leading = text.find('\n') == std::string::npos ? 0 : LD;
    txtMC.setDefaultTextFormat(txtFMT);
    if (txtMC.text().empty()) {
        _x = _pointerX;
        _y = _pointerY;
    }
    const auto parsed = rt::draw::HtmlParser::parse(text, txtFMT);
    fitText(parsed.text, [&parsed](const std::string& shown) {
        return rt::draw::HtmlParser::write(shown, runsFor(parsed.runs, shown.size()));
    });
    _scene = rt::gpu::Scene::current();
    paint();
    if (!_follow.active()) _follow = txtST.onEnterFrame([this](int) { follow(); });
}

std::string toolTips::html(const std::string& body) const {
    const auto spacer = [](int32_t size) { return "<font size=\"" + std::to_string(size) + "\"> </font>"; };
    return spacer(MGN_T) + "<br>" + body + "<br>" + spacer(MGN_B);
}

// The longest cut, one character at a time from the end, that fits in ten lines with its "...".
// Lines grow with the text but for the wrapping of the last word or two, so the cut is found by
// halving, then walked down one character at a time from a little past it, rather than by one
// layout per character of a long text.
void toolTips::fitText(const std::string& text, const std::function<std::string(const std::string& shown)>& body) {
    txtMC.setHtmlText(html(body(text)));
    if (txtMC.numLines() <= MAX_LINES) return;
    const auto ends = characterEnds(text);
    const auto fits = [&](size_t kept) {
        txtMC.setHtmlText(html(body(text.substr(0, ends[kept]) + ELLIPSIS)));
        return txtMC.numLines() <= MAX_LINES;
    };
    const size_t most = ends.size() - 2;   // characters kept: at least one is cut
    size_t low = 0, high = most;
    while (low < high) {
        const size_t mid = (low + high + 1) / 2;
        if (fits(mid)) low = mid;
        else high = mid - 1;
    }
    size_t kept = std::min(most, low + LAST_WORDS);
    while (kept > 0 && !fits(kept)) --kept;
    if (kept == 0) fits(0);
}

void toolTips::delToolTips() {
    _follow.cancel();
    if (!_image) return;
    CGUtil::deleteGpuObject(_image);
    _image.reset();
}

void toolTips::targetPosition(double& tx, double& ty) const {
    const double w = txtMC.fieldWidth(), h = txtMC.fieldHeight();
    tx = std::max(0.0, std::min(_pointerX - w / 2, txtST.stageWidth() - w));
    ty = _pointerY < txtST.stageHeight() / 2.0 ? _pointerY + range : _pointerY - range - h;
}

void toolTips::resetPosition() {
    targetPosition(_x, _y);
    place();
}

void toolTips::follow() {
    double tx, ty;
    targetPosition(tx, ty);
    _x += (tx - _x) / 4;
    _y += (ty - _y) / 4;
    place();
}

// A platform tooltip lies above everything the scene shows, dialogs and sheets included.
void toolTips::place() {
    if (!_image || !_scene) return;
    const auto topLeft = _scene->nativeToStage({_x, _y});
    const auto bottomRight = _scene->nativeToStage({_x + txtMC.fieldWidth(), _y + txtMC.fieldHeight()});
    _image->setX(topLeft.x);
    _image->setY(topLeft.y);
    _image->setWidth(bottomRight.x - topLeft.x);
    _image->setHeight(bottomRight.y - topLeft.y);
    auto stage = _scene->stage();
    if (_image->parent() != stage) stage->addChild(_image);
    else if (stage->getChildIndex(_image) != stage->numChildren() - 1) stage->setChildIndex(_image, stage->numChildren() - 1);
}

void toolTips::paint() {
    auto texture = CGUtil::createTextureFrom(txtMC);
    if (!_scene || !texture) return;
    if (_image) {
        _image->setTexture(texture);
        _image->readjustSize();
    } else {
        _image = std::make_shared<rt::gpu::Image>(texture);
        _image->setTouchable(false);
        _image->setAlpha(txtMC.alpha());
    }
    place();
}
