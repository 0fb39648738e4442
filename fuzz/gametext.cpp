// The embedded game text's path: the INI text through IniArray (sizes, titles, author and the
// room's [Item] gate), item records through the room's record reader, and the same bytes as game
// data through Base64, zlib and XML into the settings model.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "game/GameSetting.h"
#include "general/IniArray.h"
#include "general/KeyArray.h"
#include "rt/app/Application.h"
#include "rt/codec/Base64.h"
#include "room/RoomViewer.h"

namespace {

void loadSettings(std::string_view gamedata) {
    GameSetting setting;
    try {
        auto doc = GameSetting::decodeGameData(gamedata);
        setting.loadFromGameData(doc.root());
        KeyArray urls;
        setting.listupItemUrls(urls);
        setting.setSeedStr(setting.captionMiss);
        setting.getSeedStr();
    } catch (const std::runtime_error&) {
        // Every stop of the game data is an error with a message; anything else is a fault.
    }
}

void loadGameText(const std::string& text) {
    IniArray ini;
    ini.loadFrom(text);
    ini.readInteger("Game", "width", 0);
    ini.readInteger("Game", "height", 0);
    ini.valueExists("Game", "title_en");
    ini.readString("Game", "title", "");
    ini.readString("Game", "screen_name", "");
    ini.readNumber("Game", "name", 0);
    ini.readBool("Game", "name", false);
    loadSettings(ini.readString("Game", "gamedata", ""));

    auto room = std::make_shared<RoomViewer>();
    room->loadItemFromString(text);
    if (const IniArray::Section* items = ini.findSection("item")) {
        room->itemUrls.setValue("1", "https://example.test/as_getitem.php?item=1");
        try {
            room->loadFrom(items->keys);
        } catch (const std::runtime_error&) {
            // "cannot load item": the listed address is never fetched here.
        }
    }
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rt::app::setTraceSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    loadGameText(text);
    loadSettings(rt::codec::Base64::encode({data, size}));
    return 0;
}
