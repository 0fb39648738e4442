#include "room/RoomItem.h"

#include "item/ItemBitmap.h"

namespace {

std::string lineBreaks(const std::string& text) {
    std::string out;
    for (size_t start = 0;;) {
        const size_t at = text.find("<BR>", start);
        out.append(text, start, at == std::string::npos ? std::string::npos : at - start);
        if (at == std::string::npos) return out;
        out += '\n';
        start = at + 4;
    }
}

}

void RoomItem::loadFrom(std::shared_ptr<ItemBitmap> iBmp) {
    AnimeBitmap::loadFrom(iBmp);
    if (!iBmp) return;
    itemName = lineBreaks(iBmp->name);
    itemNote = lineBreaks(iBmp->note);
    author = iBmp->author;
    authorName = iBmp->authorName;
    authorScreenName = iBmp->authorScreenName;
    eventMaxTime = ACTION_TIME_LIMIT;
}

void RoomItem::onPlayFinished() {
    if (curWhen() % 2 == 0) return;
    setCurWhen(curWhen() & ~1);
    play();
}
