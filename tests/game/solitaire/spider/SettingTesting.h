#pragma once
// The player's settings are class-wide for the run: tests that change them put them back.
#include "game/solitaire/spider/SettingManager.h"

namespace settingtest {

inline void defaults() {
    SettingManager::statusLayout = SettingManager::DEFAULT_LAYOUT;
    SettingManager::statusSmartCardLayout = false;
    SettingManager::statusSlideSelection = true;
    SettingManager::statusUndoWithBackButton = true;
    SettingManager::statusShowHideToolbarByTouchScreen = true;
    SettingManager::statusWallpaper = SettingManager::DEFAULT_WALLPAPER;
    SettingManager::statusCardback = SettingManager::DEFAULT_CARDBACK;
    SettingManager::statusBgmVolume = SettingManager::statusSeVolume = SettingManager::DEFAULT_VOLUME;
}

}  // namespace settingtest
