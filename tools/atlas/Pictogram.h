#pragma once
#include <cstdint>

#include "Ink.h"
#include "rt/draw/Graphics.h"

namespace atlas {

// The symbols of the buttons, counters and screens, each filling a 100 x 100 box: one colour each,
// except the Joker's cap, which keeps its own colours.
class Pictogram {
public:
    enum class Kind {
        Clock, Moves, Joker, Undo, Point, Hint, NewGame, Menu, Settings, Statistics, Record, Layout, Smart,
        SlideSelection, UndoBack, Toolbar, Wallpaper, Card, Music, Speaker, Toggle, Play
    };

    static void draw(rt::draw::Graphics& g, Kind kind, uint32_t color);
    // The symbol rasterised into a square of `size` pixels, its origin at the square's corner.
    static Ink render(Kind kind, uint32_t color, double size);

private:
    static void clock(rt::draw::Graphics& g, uint32_t c);
    static void moves(rt::draw::Graphics& g, uint32_t c);
    static void undo(rt::draw::Graphics& g, uint32_t c);
    static void point(rt::draw::Graphics& g, uint32_t c);
    static void hint(rt::draw::Graphics& g, uint32_t c);
    static void newGame(rt::draw::Graphics& g, uint32_t c);
    static void menu(rt::draw::Graphics& g, uint32_t c);
    static void settings(rt::draw::Graphics& g, uint32_t c);
    static void statistics(rt::draw::Graphics& g, uint32_t c);
    static void record(rt::draw::Graphics& g, uint32_t c);
    static void layout(rt::draw::Graphics& g, uint32_t c);
    static void smart(rt::draw::Graphics& g, uint32_t c);
    static void slideSelection(rt::draw::Graphics& g, uint32_t c);
    static void undoBack(rt::draw::Graphics& g, uint32_t c);
    static void toolbar(rt::draw::Graphics& g, uint32_t c);
    static void wallpaper(rt::draw::Graphics& g, uint32_t c);
    static void card(rt::draw::Graphics& g, uint32_t c);
    static void music(rt::draw::Graphics& g, uint32_t c);
    static void speaker(rt::draw::Graphics& g, uint32_t c);
    static void toggle(rt::draw::Graphics& g, uint32_t c);
    static void play(rt::draw::Graphics& g, uint32_t c);
    static void arrowHead(rt::draw::Graphics& g, uint32_t c, double x, double y, double angle, double size);
};

}
