// The preferences window's pictures: the header behind the tabs and the
// tabs' strips (normal, mouse over, pressed side by side).
#include "resources/tools/artwork/ArtworkSpec.h"

namespace artwork
{
void addPreferencesImages(ImageList& images)
{
    // Stretched to the view's width, as high as the tabs.
    images.push_back(image("BackgroundPreferencesHeader", Kind::Tile, 620, 69, 0xFF2E2E2E));
    // Drawn 10 pixels from the tab's top, above its 30-pixel caption.
    images.push_back(strip("PrefsTabButtonGeneral", 36, 28, 1, "GEN"));
    images.push_back(strip("PrefsTabButtonHardware", 36, 28, 1, "I/O"));
    images.push_back(strip("PrefsTabButtonRec", 36, 28, 1, "REC", 0xFF6A3030));
    images.push_back(strip("PrefsTabButtonNetwork", 36, 28, 1, "NET", 0xFF30506A));
}
} // namespace artwork
