// The timeline's lane backgrounds: the ruler across the top (its height is
// the ruler's) and the waveform lane, both the timeline's 770 width.
#include "resources/tools/artwork/ArtworkSpec.h"

namespace artwork
{
void addTimelineImages(ImageList& images)
{
    images.push_back(image("BackgroundTimeScale", Kind::Tile, 770, 22, 0xFF262626));
    images.push_back(image("BackgroundWaveform", Kind::Tile, 770, 90, 0xFF141414));
}
} // namespace artwork
