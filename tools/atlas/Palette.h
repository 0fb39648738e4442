/*
 * Keeps the art's shared colours as plain 0xRRGGBB numbers without an alpha byte, so opacity is
 * passed separately wherever a colour is used. The TOP and BOTTOM pairs are gradient ends:
 * ToolbarArt::face runs the SLATE pair down a resting button and the PRESSED pair down a pressed
 * one.
 */
#pragma once
#include <cstdint>

namespace atlas {

// The colours the art shares, so that cards, counters and buttons read as one game.
struct Palette {
    static constexpr uint32_t RED = 0xD0152B;
    static constexpr uint32_t BLACK = 0x1B1D22;
    static constexpr uint32_t FACE_TOP = 0xFFFFFF;
    static constexpr uint32_t FACE_BOTTOM = 0xF1EFE8;
    static constexpr uint32_t FACE_EDGE = 0x8C8C8C;
    static constexpr uint32_t FACE_INNER = 0xE2DED3;
    static constexpr uint32_t GOLD_LIGHT = 0xFFE08A;
    static constexpr uint32_t GOLD = 0xF2B93B;
    static constexpr uint32_t GOLD_DARK = 0xB07A12;
    static constexpr uint32_t JOKER = 0x7A2FB5;
    static constexpr uint32_t WHITE = 0xFFFFFF;
    static constexpr uint32_t SHADOW = 0x000000;
    static constexpr uint32_t SLATE_TOP = 0x4A5563;
    static constexpr uint32_t SLATE_BOTTOM = 0x232A33;
    static constexpr uint32_t PRESSED_TOP = 0xFFC95A;
    static constexpr uint32_t PRESSED_BOTTOM = 0xE0861B;
};

}
