/*
 * Turns a wallpaper number into a painted canvas. The number picks a row from a fixed table of
 * pattern kinds and colours, the kind picks the painter and the grain strength, and the number
 * also seeds the noise, so a given number is set up with the same inputs on every run. The pattern
 * is painted first and any grain is laid over it afterwards. A new kind needs a case in
 * paintDesign, a decision in grainFor and at least one row in the table.
 */
#include "WallpaperCatalog.h"

#include <stdexcept>
#include <string>

#include "GeometricPatterns.h"
#include "MaterialPatterns.h"
#include "PeriodicNoise.h"

namespace wallpapers {

namespace {

using K = Design::Kind;

// Takes colours as 0xRRGGBB and spreads them to channels of 0..1: 0x1E6B34 has red 0x1E, so r = 30
// / 255, about 0.118. A detail of 0 is stored as plain black, with nothing to mark it as unused.
// The braces fill Design in member order, so the arguments must follow it.
Design design(K kind, uint32_t base, uint32_t accent, uint32_t detail) {
    return {kind, Rgb::hex(base), Rgb::hex(accent), Rgb::hex(detail)};
}

// How much grain a flat geometric drawing gets; materials carry their own texture.
double grainFor(K kind) {
    // The result is a strength that paint passes on to MaterialPatterns::grain, and 0 makes it
    // skip that call. The default takes in Mottle as well as the materials, and a kind added
    // without a case here gets no grain.
    switch (kind) {
    case K::Checker: case K::Harlequin: case K::Dots: case K::Stripes: case K::Chevron:
    case K::Hexagons: case K::Scales: case K::Argyle: case K::Waves: case K::Stars: case K::Suits:
        return 0.10;
    case K::Grid: case K::Pinpoints:
        return 0.06;
    default:
        return 0;
    }
}

// Some kinds share a painter and differ only in the arguments: Weave and Twill in the last flag,
// Harlequin and Argyle in both size and flag. The noise goes to the material painters and, among
// the geometric ones, only to stars. With no default, a kind that has no case would leave the
// canvas as it was constructed.
void paintDesign(PeriodicCanvas& c, const Design& d, const PeriodicNoise& n) {
    switch (d.kind) {
    case K::Felt: MaterialPatterns::felt(c, d, n); break;
    case K::Weave: MaterialPatterns::weave(c, d, n, false); break;
    case K::Twill: MaterialPatterns::weave(c, d, n, true); break;
    case K::Wood: MaterialPatterns::wood(c, d, n); break;
    case K::Planks: MaterialPatterns::planks(c, d, n); break;
    case K::Paper: MaterialPatterns::paper(c, d, n); break;
    case K::Marble: MaterialPatterns::marble(c, d, n); break;
    case K::Leather: MaterialPatterns::leather(c, d, n); break;
    case K::Tartan: MaterialPatterns::tartan(c, d, n); break;
    case K::Mottle: MaterialPatterns::mottle(c, d, n); break;
    case K::Checker: GeometricPatterns::checker(c, d, 16); break;
    case K::Harlequin: GeometricPatterns::diamonds(c, d, 32, false); break;
    case K::Dots: GeometricPatterns::dots(c, d); break;
    case K::Stripes: GeometricPatterns::stripes(c, d); break;
    case K::Chevron: GeometricPatterns::chevron(c, d); break;
    case K::Hexagons: GeometricPatterns::hexagons(c, d); break;
    case K::Scales: GeometricPatterns::scales(c, d); break;
    case K::Argyle: GeometricPatterns::diamonds(c, d, 64, true); break;
    case K::Waves: GeometricPatterns::waves(c, d); break;
    case K::Stars: GeometricPatterns::stars(c, d, n); break;
    case K::Suits: GeometricPatterns::suits(c, d); break;
    case K::Grid: GeometricPatterns::grid(c, d); break;
    case K::Pinpoints: GeometricPatterns::pinpoints(c, d); break;
    }
}

}

const std::vector<Design>& WallpaperCatalog::designs() {
    // Built once, on the first call, and kept for the life of the program, so references into it
    // stay valid. A row's position is its wallpaper number: the eight felts are 0 to 7 and the
    // first Checker is 36. Inserting or moving a row renumbers those after it, which changes their
    // noise seeds and the bgNN files they are written to. COUNT must match the number of rows.
    static const std::vector<Design> all = {
        // felts: the classic card-table greens first
        design(K::Felt, 0x1E6B34, 0x2F8A45, 0),
        design(K::Felt, 0x0F4A26, 0x1D6236, 0),
        design(K::Felt, 0x1B4F8C, 0x2A68AA, 0),
        design(K::Felt, 0x15234F, 0x243A73, 0),
        design(K::Felt, 0x7A1A24, 0x962A33, 0),
        design(K::Felt, 0x4C2468, 0x633585, 0),
        design(K::Felt, 0x0E5E5E, 0x1B7A78, 0),
        design(K::Felt, 0x34373C, 0x474B51, 0),
        // woven cloth
        design(K::Weave, 0xD9CCB0, 0xCBBC9C, 0x8F7F62),
        design(K::Weave, 0x3F6EA8, 0x335C8E, 0x1D3557),
        design(K::Weave, 0x4E7A3A, 0x42693A, 0x233B1D),
        design(K::Weave, 0x8A8D91, 0x777A7F, 0x45474A),
        design(K::Weave, 0xA8343A, 0x8F2A31, 0x4F1519),
        design(K::Twill, 0x2C4A7A, 0xA9B8CC, 0x1A2D4D),
        design(K::Twill, 0x6B4A2E, 0x8C6A48, 0x3A2616),
        design(K::Twill, 0x2F5D50, 0x3F7464, 0x183229),
        // woods
        design(K::Wood, 0xC89A5E, 0x8D6232, 0),
        design(K::Wood, 0x6E4424, 0x3C2210, 0),
        design(K::Wood, 0xA0522D, 0x6B2E14, 0),
        design(K::Wood, 0xE2C495, 0xB8925C, 0),
        design(K::Wood, 0x3A2A22, 0x17100C, 0),
        design(K::Planks, 0xB98650, 0x7A5128, 0),
        design(K::Planks, 0x8E6A4A, 0x56392A, 0),
        design(K::Planks, 0xA7A29A, 0x6E6962, 0),
        // papers
        design(K::Paper, 0xF3EAD3, 0xE5D6B3, 0),
        design(K::Paper, 0xF6F6F2, 0xE4E6E6, 0),
        design(K::Paper, 0xC19A6B, 0xA77F52, 0),
        design(K::Paper, 0xBFCAD6, 0xA3B2C2, 0),
        // stones and leather
        design(K::Marble, 0xECEBE7, 0xD8D6D0, 0x8F8C86),
        design(K::Marble, 0x1F5140, 0x163B2F, 0xC9D9CF),
        design(K::Marble, 0x1E1E22, 0x2C2B31, 0xB8A878),
        design(K::Leather, 0x6A3F22, 0x8A5530, 0),
        design(K::Leather, 0x222226, 0x3A3A40, 0),
        // tartans
        design(K::Tartan, 0x1C3F2A, 0x1B2F5A, 0xC9A227),
        design(K::Tartan, 0xA3202A, 0x1E2540, 0xE8E0C8),
        design(K::Tartan, 0x3A4E6B, 0x6D7F8F, 0xD9D2BF),
        // geometric
        design(K::Checker, 0x1F6B3A, 0x195A31, 0x0D3A1E),
        design(K::Checker, 0x2B2F45, 0x3A3F5C, 0x1A1C2B),
        design(K::Checker, 0x8C2F2F, 0x7A2626, 0x4A1414),
        design(K::Harlequin, 0x6A2C70, 0x84428A, 0),
        design(K::Harlequin, 0x0F6E7A, 0x148A96, 0),
        design(K::Harlequin, 0xB0772A, 0xC98F3C, 0),
        design(K::Dots, 0x233E73, 0x3A5C9E, 0xFFFFFF),
        design(K::Dots, 0x2A5E3A, 0x3F7F52, 0xFFFFFF),
        design(K::Dots, 0xE9DFC8, 0xC44D4D, 0xFFFFFF),
        design(K::Stripes, 0x2E4B3C, 0x27402F, 0xC9B26A),
        design(K::Stripes, 0x3B3355, 0x322B49, 0xA99BD4),
        design(K::Chevron, 0x2B3A4F, 0x3E5570, 0x344860),
        design(K::Chevron, 0x5C1E2E, 0x7A2C3F, 0x6B2536),
        design(K::Hexagons, 0x1D4D4F, 0x246164, 0x10302F),
        design(K::Hexagons, 0xC8A03A, 0xD9B553, 0x7A5E16),
        design(K::Scales, 0x0F3F5C, 0x1E6A8E, 0x0A2A3D),
        design(K::Scales, 0x2E5A2A, 0x4A8A40, 0x1C3A19),
        design(K::Argyle, 0x2A3F6B, 0x3B2A5A, 0xD9C27A),
        design(K::Argyle, 0x2F5E3A, 0x6B2B2B, 0xE6E0D0),
        design(K::Waves, 0x14506E, 0x1E6C92, 0x9ED0E6),
        design(K::Stars, 0x141C3C, 0xF2D472, 0xB9C4E8),
        design(K::Suits, 0x1B5E35, 0x0A2A16, 0x8FD1A3),
        design(K::Suits, 0x5A1620, 0x2A0709, 0xE28C96),
        design(K::Suits, 0x1D2D55, 0x0B1230, 0xA2B4E6),
        // quiet
        design(K::Grid, 0x2E3A33, 0x6F8F7C, 0x9CC2AB),
        design(K::Pinpoints, 0x283548, 0x8AA0C0, 0x6F7F99),
        design(K::Mottle, 0x3D4A5C, 0x27303D, 0),
    };
    return all;
}

PeriodicCanvas WallpaperCatalog::paint(int number) {
    // Rejects a bad number with a message that names it, before the table is touched. A row past
    // COUNT would never be painted, while a table shorter than COUNT would make at() throw
    // instead.
    if (number < 0 || number >= COUNT) throw std::out_of_range("no wallpaper " + std::to_string(number));
    const Design& d = designs().at(number);
    PeriodicCanvas canvas(PERIOD);
    // Each number gets its own seed, so two rows of the same kind do not share one noise pattern.
    // Number 2 adds 15838 and gives 0x5EED3DDE. The noise must have the same period as the canvas,
    // or the shading would not meet at the tile edges.
    PeriodicNoise noise(0x5EED0000u + uint32_t(number) * 7919u, PERIOD);
    paintDesign(canvas, d, noise);
    // Comes after paintDesign because the grain goes over the finished drawing. Dots passes 0.10
    // and Grid 0.06, while Wood gets 0 and goes out as painted.
    if (double g = grainFor(d.kind); g > 0) MaterialPatterns::grain(canvas, noise, g);
    return canvas;
}

}
