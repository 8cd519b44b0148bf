#pragma once

namespace Tumbra
{
// The one mapping from a chain slot to the model catalog that serves it,
// shared by the chain strip and the model selector.
class IndexConverter
{
public:
    // Catalog kind of the slot: pedal 1 -> 0, pedal 2 -> 1, amplifier -> 2
    // (the combination catalog), modulation -> 5, delay -> 6, reverb -> 7;
    // -1 for gain, cabinet, noise reduction and any other value.
    static int convertModuleToCatalog(int slot);
};
} // namespace Tumbra
