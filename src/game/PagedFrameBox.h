#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/FrameBox.h"
#include "game/OverlayTap.h"
#include "game/PageCursor.h"

class GameSound;
namespace rt::draw {
class TextField;
}

// What the message box and the balloon share: text split into pages, a picture of the current
// page and a blinking cursor that follow the panel through its position and scale setters, and
// taps on the overlay that turn the page or, on the last page, close the panel with a click.
class PagedFrameBox : public FrameBox {
public:
    const std::string& text() const { return _text; }
    int pageCount() const { return int(_pages.size()); }
    const std::string& getPage(int n) const { return _pages.at(size_t(n)); }
    int curPage() const { return _curPage; }
    virtual void setCurPage(int n) = 0;

    void setX(double value) override;
    void setY(double value) override;
    void setScaleX(double value) override;
    void setScaleY(double value) override;

    const std::shared_ptr<rt::gpu::Image>& textImage() const { return _textImage; }
    const PageCursor& cursor() const { return _cursor; }

protected:
    void takeText(const std::string& value);   // stores and splits it; back to the first page
    virtual void placeAttachments() = 0;
    virtual void closeByTap() = 0;
    virtual bool clicks() const { return true; }
    void listenForTaps();
    void takeClickSound();
    void releasePages();                       // the page picture, the cursor, the taps and the sound

    std::string _text;
    std::vector<std::string> _pages;
    int _curPage = 0;
    std::shared_ptr<rt::draw::TextField> _field;
    std::shared_ptr<rt::gpu::Image> _textImage;
    PageCursor _cursor;

private:
    void onTap();

    OverlayTap _tap;
    std::shared_ptr<GameSound> _soundClick;
};
