/*
 * Computes the chain strip's area widths in one pass from the modules' wishes: proportional
 * shares, then caps, then least widths, then the repayment of any overshoot; modules that are not
 * placed keep width 0.
 */
#include "gui/effects/ChainLayout.h"

#include <algorithm>
#include <cstdint>

namespace Tumbra::ChainLayout
{
std::array<int, kNumModules> areaWidths(const std::array<Module, kNumModules>& modules, int width)
{
    std::array<int, kNumModules> areas {};
    int placed = 0;
    int buttons = 0;
    int least = 0;
    for (const auto& module : modules)
        if (module.placed)
        {
            ++placed;
            buttons += module.button;
            least += module.least;
        }
    if (placed == 0 || width <= 0)
        return areas;

    if (least > width)
    {
        // Least widths of 100, 200 and 300 in a width of 300 become 50, 100 and 150. The product
        // is formed in 64 bits so that it cannot overflow.
        for (int i = 0; i < kNumModules; ++i)
            if (modules[(size_t) i].placed)
                areas[(size_t) i] = (int) ((std::int64_t) modules[(size_t) i].least * width / least);
        return areas;
    }

    // Without any pictures the widths say nothing: every placed module gets
    // an equal share.
    int excess = 0;
    for (int i = 0; i < kNumModules; ++i)
    {
        const auto& module = modules[(size_t) i];
        if (!module.placed)
            continue;
        // Buttons of 100 and 200 in a width of 600 give 200 and 400. With caps of 250 and 300 the
        // areas are 200 and 300, and the excess is 100.
        const int w = buttons > 0 ? (int) (module.button * ((double) width / (double) buttons)) : width / placed;
        areas[(size_t) i] = std::min(w, module.cap);
        excess += std::max(w - module.cap, 0);
    }
    int total = 0;
    for (int i = 0; i < kNumModules; ++i)
        if (modules[(size_t) i].placed)
        {
            // Each area gains 50 here, giving 250 and 350, so the equal share may lift an area
            // above its cap again.
            areas[(size_t) i] += excess / placed;
            areas[(size_t) i] = std::max(areas[(size_t) i], modules[(size_t) i].least);
            total += areas[(size_t) i];
        }

    // What the narrow areas took comes back from the others' spare.
    const int over = total - width;
    if (over <= 0)
        return areas;
    // The least widths fit into the width at this point, so the spare is at least as large as the
    // overshoot.
    int spare = 0;
    for (int i = 0; i < kNumModules; ++i)
        if (modules[(size_t) i].placed)
            spare += areas[(size_t) i] - modules[(size_t) i].least;
    int taken = 0;
    for (int i = 0; i < kNumModules && spare > 0; ++i)
        if (modules[(size_t) i].placed)
        {
            // If the first area was raised to 280, 30 pixels are over; a second area of 350 with a
            // least width of 200 has all the spare and gives 150 * 30 / 150 = 30.
            const int cut = (int) ((std::int64_t) (areas[(size_t) i] - modules[(size_t) i].least) * over / spare);
            areas[(size_t) i] -= cut;
            taken += cut;
        }
    // The shares' rounding, a pixel at a time.
    for (int i = 0; taken < over; i = (i + 1) % kNumModules)
        if (modules[(size_t) i].placed && areas[(size_t) i] > modules[(size_t) i].least)
        {
            // Cuts round down, so some pixels may remain to be taken; the loop ends because enough
            // spare is left for them.
            --areas[(size_t) i];
            ++taken;
        }
    return areas;
}
} // namespace Tumbra::ChainLayout
