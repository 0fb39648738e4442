#pragma once
#include <string>
#include <vector>

class ItemBitmapList;

// The texts of the game-clear scene's credits: who made the room's items, and who made the game.
// Names come from the portal, so they are written into the markup as text, never as markup.
class StaffRoll final {
public:
    StaffRoll() = delete;

    // The display names of the items' authors in the order of their first item, leaving out the
    // game's own author and the portal's own account (screen names compared in lower case).
    static std::vector<std::string> itemAuthors(const ItemBitmapList& items, const std::string& gameAuthor,
                                                const std::string& portalAccount);
    // The rolling credits for those authors.
    static std::string creditsHtml(const std::vector<std::string>& authors);
    // The game author's credit caption.
    static std::string authorCreditHtml(const std::string& authorName);
};
