// The player area's pictures: the timeline's lanes (770 wide: the ruler, the
// waveform lane, the strip of the two auto-change lanes with the scroll
// bar's place under them, and the lanes' marker buttons, one strip per
// region colour), its playhead and drop icon, the transport footer, the
// playback time, the tempo and pitch editors, the song information icons and
// the artwork box.
#include "resources/tools/artwork/ArtworkSpec.h"

namespace artwork
{
void addTimelineImages(ImageList& images)
{
    images.push_back(image("BackgroundTimeScale", Kind::Tile, 770, 22, 0xFF262626));
    images.push_back(image("BackgroundWaveform", Kind::Tile, 770, 90, 0xFF141414));
    images.push_back(image("BackgroundSongInfo", Kind::Tile, 770, 144, 0xFF1C1C1C));
    images.push_back(image("SongPosition", Kind::Tile, 3, 144, 0xFFFFAC00));
    images.push_back(image("SongPositionButton", Kind::SliderThumb, 9, 17, 0xFFFFAC00));
    // The drop icon: a plus at its left; the hint text starts 212 pixels
    // before its right edge, beside the plus.
    for (const auto& [name, colour] : { std::pair<const char*, juce::uint32> { "DragSongIconOff", 0xFF6A6A6A },
                                        { "DragSongIconOn", 0xFFFFAC00 } })
    {
        auto icon = image(name, Kind::Catalog, 280, 64, colour);
        icon.cells.push_back({ { 0, 0, 64, 64 }, "+" });
        images.push_back(icon);
    }

    // The footer: six transport buttons around its centre, the two switches
    // to the right of the 150-wide time readout, the zoom slider at the end.
    images.push_back(strip("TransportButtonPlayPause", 40, 40, 2, ">"));
    images.push_back(strip("TransportButtonREW", 32, 32, 1, "<<"));
    images.push_back(strip("TransportButtonQuickREW", 32, 32, 1, "|<"));
    images.push_back(strip("TransportButtonFF", 32, 32, 1, ">>"));
    images.push_back(strip("TransportButtonRec", 32, 32, 2, "REC", 0xFF6A2A2A));
    images.push_back(strip("TransportButtonStop", 32, 32, 1, "[]"));
    images.push_back(strip("QXRButton", 52, 24, 2, "QXR"));
    images.push_back(strip("AutoChangeButton", 52, 24, 2, "AUTO"));
    images.push_back(image("BackgroundSongTime", Kind::Tile, 150, 40, 0xFF101010));
    images.push_back(image("BackgroundZoom", Kind::Tile, 150, 24, 0xFF202020));
    images.push_back(image("SeparatorFooter", Kind::Tile, 2, 40, 0xFF5A5A5A));
    images.push_back(image("SliderSongVolumeBack", Kind::SliderTrack, 100, 15, 0xFF2A2A2A));

    // The tempo and pitch editors under the song information.
    images.push_back(image("BackgroundTempoPitch", Kind::Tile, 200, 40, 0xFF242424));
    images.push_back(strip("TempoButton", 44, 13, 2, "TEMPO"));
    images.push_back(strip("PitchButton", 44, 13, 2, "PITCH"));
    images.push_back(strip("TempoButtonMinus", 26, 24, 2, "-"));
    images.push_back(strip("TempoButtonZero", 26, 24, 2, "0"));
    images.push_back(strip("TempoButtonPlus", 26, 24, 2, "+"));
    images.push_back(strip("PitchButtonFlat", 26, 24, 2, "b"));
    images.push_back(strip("PitchButtonSharp", 26, 24, 2, "#"));

    // The song information's icon row, large under a wide artwork and small
    // beside the compact one.
    const char* icons[][3] = { { "SongSelectIcon", "SongSelectIconMini", "S" },
                               { "WebIcon", "WebIconMini", "W" },
                               { "SuloSetSearchIcon", "SearchIconMini", "?" },
                               { "EditIcon", "EditIconMini", "E" },
                               { "UploadIcon", "UploadIconMini", "U" } };
    for (const auto& icon : icons)
    {
        images.push_back(strip(icon[0], 28, 28, 1, icon[2]));
        images.push_back(strip(icon[1], 14, 14, 1, icon[2]));
    }

    // The artwork box and its placeholder cover.
    images.push_back(image("BackgroundArtwork", Kind::Tile, 90, 90, 0xFF101010));
    images.push_back(image("ArtworkCommon", Kind::Plate, 200, 200, 0xFF3A3A46, "NO ARTWORK"));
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
