// The look and feel's own images and the small pictures the toolkit's
// controls share.
#include "resources/tools/artwork/ArtworkSpec.h"

#include "gui/toolkit/TULookAndFeel.h"

namespace artwork
{
namespace
{
constexpr juce::uint32 kPlateBack = 0xFF2A2A2A;
constexpr juce::uint32 kFace = 0xFF6E6E6E;
constexpr juce::uint32 kFaceOver = 0xFF8A8A8A;
constexpr juce::uint32 kFaceDown = 0xFF4E4E4E;

juce::uint32 sliceColour(const juce::String& name)
{
    if (name.contains("Back"))
        return kPlateBack;
    if (name.contains("MouseOver"))
        return kFaceOver;
    if (name.contains("MouseDown"))
        return kFaceDown;
    return kFace;
}
} // namespace

void addToolkitImages(ImageList& images)
{
    // Toggle button: 3 columns x 2 rows (off, on).
    images.push_back(strip("CommonButtonToggle", 18, 18, 2, {}));
    images.push_back(image("BackgroundFooter", Kind::Tile, 1000, 56, 0xFF303030));
    // The nine-slice button pieces the look and feel loads; each name carries its size.
    for (const auto* name : CTULookAndFeel::sm_asImageButtonCombinations)
        images.push_back(sizedByName(name, Kind::Slice, sliceColour(name)));
    images.push_back(image("DialogIconInfo", Kind::Icon, 48, 48, 0xFF2D86DF, "i"));
    images.push_back(image("DialogIconWarning", Kind::Icon, 48, 48, 0xFFE0A000, "!"));
    images.push_back(strip("CommonButtonClose", 20, 20, 1, "x", 0xFF5A5A5A));
    images.push_back(strip("CommonButtonUp", 14, 11, 1, "^"));
    images.push_back(strip("CommonButtonDown", 14, 11, 1, "v"));
    images.push_back(image("ArtworkButtonRemove", Kind::Frames, 18, 18, 0xFF7A2A2A, "x", 3));
}
} // namespace artwork
