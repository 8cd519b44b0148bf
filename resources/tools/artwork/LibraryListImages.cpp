// The library tables' small pictures: the type and place icons, the status
// icons of the number column and the empty-table pictures.
#include "resources/tools/artwork/ArtworkSpec.h"

namespace artwork
{
void addLibraryListImages(ImageList& images)
{
    images.push_back(image("ListIconSong", Kind::Icon, 14, 14, 0xFF3A78C8, "S"));
    images.push_back(image("ListIconEffect", Kind::Icon, 14, 14, 0xFFC84A3A, "E"));
    images.push_back(image("ListIconQXR", Kind::Icon, 14, 14, 0xFF8A4AC8, "G"));
    images.push_back(image("ListIconLocal", Kind::Icon, 16, 16, 0xFF5A8A5A, "L"));
    images.push_back(image("ListIconOnline", Kind::Icon, 16, 16, 0xFF3A8AC8, "@"));

    // Status icons: two rows each, the upper for a plain row, the lower for a
    // selected row of the focused table.
    images.push_back(image("ListIconMissing", Kind::Frames, 14, 14, 0xFF505050, "!", 2));
    images.push_back(image("ListIconSpeaker0", Kind::Frames, 14, 14, 0xFF2A5AA8, ">", 2));
    images.push_back(image("ListIconSpeaker1", Kind::Frames, 14, 14, 0xFF2A5AA8, ">)", 2));
    images.push_back(image("ListIconSpeaker2", Kind::Frames, 14, 14, 0xFF2A5AA8, ">))", 2));
    images.push_back(image("ListIconSelectedEffect", Kind::Frames, 14, 14, 0xFFA83A2A, "E", 2));
    images.push_back(image("ListIconSelectedQXR", Kind::Frames, 14, 14, 0xFF7A2AA8, "G", 2));

    images.push_back(image("IconNotFound", Kind::Icon, 64, 64, 0xFF5A5A5A, "?"));

    addLibraryPanelImages(images);
}

// The library panel's frame (a plain and a grey set of corner pieces and
// one-pixel edge slices) and its three tabs, each a strip of two rows: the
// lower row marks the current tab.
void addLibraryPanelImages(ImageList& images)
{
    constexpr const char* kPieces[] = { "TopLeft",    "TopMiddle",  "TopRight",   "BottomLeft",
                                        "BottomMiddle", "BottomRight", "MiddleLeft", "MiddleRight" };
    constexpr int kCorner = 16;
    const std::pair<const char*, juce::uint32> kSets[] = { { "", 0xFF2C2C2C }, { "Grey", 0xFF6A6A6A } };
    for (const auto& [suffix, colour] : kSets)
        for (const auto* piece : kPieces)
        {
            const juce::String name(piece);
            const bool middleRow = name.startsWith("Middle");
            const bool middleColumn = name.endsWith("Middle");
            images.push_back(image("BackgroundModal" + name + suffix, Kind::Slice, middleColumn ? 1 : kCorner,
                                   middleRow ? 1 : kCorner, colour));
        }
    images.push_back(strip("ListTabButtonLocal", 90, 23, 2, "LOCAL", 0xFF3A3A3A));
    images.push_back(strip("ListTabButtonOnline", 90, 23, 2, "ONLINE", 0xFF3A3A3A));
    images.push_back(strip("ListTabButtoniTunes", 90, 23, 2, "iTUNES", 0xFF3A3A3A));
}
} // namespace artwork
