// The timeline's lane backgrounds: the ruler across the top (its height is
// the ruler's) and the waveform lane, both the timeline's 770 width; the
// strip of the two auto-change lanes with the scroll bar's place under them,
// and the lanes' marker buttons, one strip per region colour.
#include "resources/tools/artwork/ArtworkSpec.h"

namespace artwork
{
void addTimelineImages(ImageList& images)
{
    images.push_back(image("BackgroundTimeScale", Kind::Tile, 770, 22, 0xFF262626));
    images.push_back(image("BackgroundWaveform", Kind::Tile, 770, 90, 0xFF141414));
    images.push_back(image("BackgroundAutoChange", Kind::Tile, 770, 60, 0xFF1E1E1E));
    // The lanes' region colours, darkened so that the caption reads.
    const juce::uint32 colours[] = { 0xFFFFEF03, 0xFFF29300, 0xFFE50E83, 0xFF00A1E9, 0xFF009E41 };
    for (int i = 0; i < 5; ++i)
    {
        const auto face = juce::Colour(colours[i]).darker(0.3f).getARGB();
        images.push_back(strip("MarkerIconEffect" + juce::String(i + 1), 13, 17, 1, "E", face));
        images.push_back(strip("MarkerIconQXR" + juce::String(i + 1), 13, 17, 1, "G", face));
    }
}
} // namespace artwork
