/*
 * Collects the names for the credits from the item list and writes names into centred paragraphs
 * as escaped text. itemAuthors returns its names in the form creditsHtml takes; nothing is kept
 * between calls.
 */
#include "game/StaffRoll.h"

#include <algorithm>

#include "general/KeyArray.h"
#include "item/ItemBitmap.h"
#include "item/ItemBitmapList.h"
#include "rt/draw/HtmlParser.h"

namespace {
constexpr const char* CENTRED = "<p align=\"center\">";
constexpr const char* PIECE_GAP = "<br><br>";
}

std::vector<std::string> StaffRoll::itemAuthors(const ItemBitmapList& items, const std::string& gameAuthor,
                                                const std::string& portalAccount) {
    // Starting with the two excluded names lets one lookup drop them and repeats alike: items by
    // A, B, A with game author B yield A alone.
    std::vector<std::string> seen = {KeyArray::lowerName(gameAuthor), KeyArray::lowerName(portalAccount)};
    std::vector<std::string> names;
    for (int n = 0; n < items.length(); ++n) {
        const auto& item = items.getItem(n);
        if (!item) continue;
        const std::string screenName = KeyArray::lowerName(item->authorScreenName);
        if (std::find(seen.begin(), seen.end(), screenName) != seen.end()) continue;
        seen.push_back(screenName);
        names.push_back(item->authorName);
    }
    return names;
}

std::string StaffRoll::creditsHtml(const std::vector<std::string>& authors) {
    std::string html = std::string(CENTRED) + "<font size=\"20\">アイテム制作</font>";
    for (const auto& name : authors) html += PIECE_GAP + std::string(CENTRED) + rt::draw::HtmlParser::escape(name);
    // With no authors, the heading and this trailing blank space still come out.
    return html + PIECE_GAP + " " + PIECE_GAP + " ";
}

std::string StaffRoll::authorCreditHtml(const std::string& authorName) {
    return std::string(CENTRED) + "<font size=\"20\">制作</font>" + PIECE_GAP + CENTRED + rt::draw::HtmlParser::escape(authorName);
}
