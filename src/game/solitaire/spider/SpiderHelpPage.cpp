/*
 * Loads the help page of one language and the pictures it shows from the asset folder. Without the
 * page text there is no result, while a picture that fails to read costs only itself.
 */
#include "game/solitaire/spider/SpiderHelpPage.h"

#include <exception>

#include "rt/app/Application.h"
#include "rt/fs/AssetFolder.h"
#include "rt/fs/Folder.h"

std::optional<SpiderHelpPage> SpiderHelpPage::load(bool english) {
    const rt::fs::Folder folder(rt::fs::AssetFolder::file("help"));
    const std::string language = english ? "en" : "ja";
    SpiderHelpPage page;
    try {
        page.html = folder.readText("help_" + language + ".html");
    } catch (const std::exception& e) {
        rt::app::trace(std::string("Error ") + e.what());
        return std::nullopt;
    }
    for (const auto& name : PICTURE_NAMES) {
        // Each language has its own picture of the table, shown as help.png.
        const std::string file = name == "help.png" ? "help_" + language + ".png" : name;
        try {
            // The bytes go in before the name, so a failed read adds to neither list and both keep
            // the same indexes.
            page.pictures.push_back(folder.readBytes(file));
            page.names.push_back(name);
        } catch (const std::exception& e) {
            rt::app::trace(std::string("Error ") + e.what());
        }
    }
    return page;
}
