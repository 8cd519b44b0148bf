#pragma once

#include <array>

// How the chain strip's width is shared among its module areas, apart from
// the view so that every combination of widths can be laid out and checked.
namespace Tumbra::ChainLayout
{
constexpr int kNumModules = 9;

// What one module asks of the strip.
struct Module
{
    bool placed = false; // has an area of its own
    int button = 0;      // its button's width, shadow margins included
    int cap = 0;         // the widest its proportional share may be
    // The narrowest area that holds its picture as drawn and its whole
    // model label at the label's narrowest face.
    int least = 0;
};

// The area widths, by module. The width is shared in proportion to the
// button widths, no share wider than its cap, the excess shared out
// equally. An area narrower than its least width then takes what it lacks
// from the areas wider than their own least width, each giving in
// proportion to its spare, so that every area holds its picture and its
// label and the areas still add up to no more than the width. Only where the
// least widths together exceed the width is it shared in proportion to
// them.
std::array<int, kNumModules> areaWidths(const std::array<Module, kNumModules>& modules, int width);
} // namespace Tumbra::ChainLayout
