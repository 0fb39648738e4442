/*
 * Turns marked-up text into pages and supplies the field and image that show them. Splitting works
 * in two passes, first reducing the longer marker to the short one, then cutting at the short one.
 */
#include "game/PagedText.h"

#include "game/GameScreen.h"
#include "general/CGUtil.h"
#include "rt/draw/TextField.h"
#include "rt/gpu/Image.h"

std::vector<std::string> PagedText::split(const std::string& text) {
    static const std::string marker = "<page>";
    static const std::string markerBreak = "<page><br>";
    std::string joined;
    // "a<page><br>b<page>c" becomes "a<page>b<page>c" here, and the second loop cuts that into
    // "a", "b" and "c".
    for (std::size_t at = 0;;) {
        const std::size_t found = text.find(markerBreak, at);
        joined.append(text, at, found == std::string::npos ? std::string::npos : found - at);
        if (found == std::string::npos) break;
        joined += marker;
        // Just the one break touching the marker is swallowed; a second "<br>" stays at the start
        // of the next page.
        at = found + markerBreak.size();
    }
    std::vector<std::string> pages;
    for (std::size_t at = 0;;) {
        const std::size_t found = joined.find(marker, at);
        // After a marker at the very end, at equals the length, which substr accepts and answers
        // with an empty page.
        pages.push_back(joined.substr(at, found == std::string::npos ? std::string::npos : found - at));
        if (found == std::string::npos) break;
        at = found + marker.size();
    }
    return pages;
}

std::shared_ptr<rt::draw::TextField> PagedText::createLayoutField(uint32_t color) {
    auto field = std::make_shared<rt::draw::TextField>();
    rt::draw::TextFormat format(GameScreen::fontFace, 14, color);
    format.leading = 6;
    field->setDefaultTextFormat(format);
    field->setMultiline(true);
    field->setAutoSize(rt::draw::TextField::AutoSize::Left);
    field->setSelectable(false);
    field->setVisible(false);
    return field;
}

std::shared_ptr<rt::gpu::Image> PagedText::picture(const rt::draw::TextField& field) {
    // Rasterising draws the field's content whatever its own visibility, so it may stay hidden.
    auto image = CGUtil::createImageFrom(field);
    if (image) image->setTouchable(false);
    return image;
}
