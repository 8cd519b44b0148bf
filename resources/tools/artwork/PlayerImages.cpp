// The player area's pictures: the header's level meters and the sidebar's
// practice panels.
#include "resources/tools/artwork/ArtworkSpec.h"

namespace artwork
{
void addPlayerImages(ImageList& images)
{
    // 36 segments of 2 pixels; the back leaves a 2-pixel rim around the two
    // stacked bars. A holder is then 36 + 30 + 76 + 27 = 169 wide and draws
    // up to x 150, short of the header's panic button at x 154.
    images.push_back(image("LevelMeterOff", Kind::Tile, 72, 6, 0xFF1F2B1F));
    images.push_back(image("LevelMeterOn", Kind::Tile, 72, 6, 0xFF52D452));
    images.push_back(image("LevelMeterBack", Kind::Tile, 76, 19, 0xFF161616));
    images.push_back(image("LabelGuitar", Kind::Plate, 36, 16, 0xFF2E2E2E, "GUITAR"));
    images.push_back(image("LabelMaster", Kind::Plate, 36, 16, 0xFF2E2E2E, "OUT"));

    // Every panel's power button: off and lit.
    images.push_back(strip("MetronomeButtonPower", 22, 22, 2, "ON"));
}
} // namespace artwork
