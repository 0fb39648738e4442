/*
 * Drives a paged panel: text is split into pages, each tap moves one page on, and a tap on the
 * last page closes the panel. Derived classes draw the page, place the attachments and do the
 * closing.
 */
#include "game/PagedFrameBox.h"

#include "game/GameScreen.h"
#include "game/GameSound.h"
#include "game/GameSoundFactory.h"
#include "game/PagedText.h"
#include "general/CGUtil.h"
#include "rt/gpu/Image.h"

void PagedFrameBox::takeText(const std::string& value) {
    _text = value;
    _pages = PagedText::split(value);
    _curPage = 0;
}

void PagedFrameBox::setX(double value) {
    // The base setter runs first so that placeAttachments works from the new position; the other
    // three setters keep the same order.
    FrameBox::setX(value);
    placeAttachments();
}

void PagedFrameBox::setY(double value) {
    FrameBox::setY(value);
    placeAttachments();
}

void PagedFrameBox::setScaleX(double value) {
    FrameBox::setScaleX(value);
    placeAttachments();
}

void PagedFrameBox::setScaleY(double value) {
    FrameBox::setScaleY(value);
    placeAttachments();
}

void PagedFrameBox::listenForTaps() { _tap.attach([this] { onTap(); }); }

void PagedFrameBox::onTap() {
    // With three pages, taps at 0 and 1 turn the page and the tap at 2 closes.
    if (_curPage < pageCount() - 1) {
        setCurPage(_curPage + 1);
    } else {
        _cursor.stopBlink();
        _tap.detach();
        closeByTap();
    }
    // Members are still read here, so closeByTap must not destroy this object.
    if (clicks() && _soundClick) {
        _soundClick->setVolume(GameScreen::volume());
        _soundClick->playEx(0);
    }
}

void PagedFrameBox::takeClickSound() {
    if (!_soundClick) _soundClick = GameSoundFactory::add("sound/click.mp3");
}

void PagedFrameBox::releasePages() {
    CGUtil::deleteGpuObject(_textImage, true);
    _textImage.reset();
    _cursor.release();
    _tap.detach();
    GameSoundFactory::remove(_soundClick);
    _soundClick.reset();
}
