/*
 * Maps six chain slots to catalog numbers with a switch; slots it does not list give -1.
 */
#include "gui/effects/IndexConverter.h"

namespace Tumbra
{
int IndexConverter::convertModuleToCatalog(int slot)
{
    switch (slot)
    {
        case 1: return 0;
        case 2: return 1;
        case 3: return 2;
        case 6: return 5;
        case 7: return 6;
        case 8: return 7;
        default: return -1;
    }
}
} // namespace Tumbra
