#pragma once

#include <juce_graphics/juce_graphics.h>

// The pictures of the QXR editor's own widgets, compiled into the program as
// PNG bytes (the artwork generator writes them at build time). Each name has
// its byte count beside it, "<name>Size".
namespace QXRPictures
{
#define TUMBRA_QXR_PICTURE(name)                                                                                     \
    extern const char* const name;                                                                                   \
    extern const int name##Size;

TUMBRA_QXR_PICTURE(qxr_006_sliderBall_png)
TUMBRA_QXR_PICTURE(qxr_008_buttonSelect_png)
TUMBRA_QXR_PICTURE(qxr_001_speackerL_png)
TUMBRA_QXR_PICTURE(qxr_002_speackerR_png)
TUMBRA_QXR_PICTURE(qxr_019_expertBackground_png)
TUMBRA_QXR_PICTURE(qxr_014_easyBackground_png)
TUMBRA_QXR_PICTURE(qxr_006_buttonReduceExtract_on_png)
TUMBRA_QXR_PICTURE(qxr_006_buttonReduceExtract_off_png)
TUMBRA_QXR_PICTURE(qxr_005_buttonLandR_on_png)
TUMBRA_QXR_PICTURE(qxr_005_buttonLandR_off_png)
TUMBRA_QXR_PICTURE(qxr_buttonArea_on_png)
TUMBRA_QXR_PICTURE(qxr_buttonArea_off_png)
TUMBRA_QXR_PICTURE(button_on_png)
TUMBRA_QXR_PICTURE(button_off_png)
TUMBRA_QXR_PICTURE(qxrguitarSoloClassic_png)
TUMBRA_QXR_PICTURE(qxrguitarSoloClassic_selected_png)
TUMBRA_QXR_PICTURE(qxrguitarSoloModern_png)
TUMBRA_QXR_PICTURE(qxrguitarSoloModern_selected_png)
TUMBRA_QXR_PICTURE(qxrguitarSoloMetal_png)
TUMBRA_QXR_PICTURE(qxrguitarSoloMetal_selected_png)
TUMBRA_QXR_PICTURE(qxrguitarBackingClassic_png)
TUMBRA_QXR_PICTURE(qxrguitarBackingClassic_selected_png)
TUMBRA_QXR_PICTURE(qxrguitarBackingModern_png)
TUMBRA_QXR_PICTURE(qxrguitarBackingModern_selected_png)
TUMBRA_QXR_PICTURE(qxrguitarBackingHard_png)
TUMBRA_QXR_PICTURE(qxrguitarBackingHard_selected_png)
TUMBRA_QXR_PICTURE(qxracousticGuitar_png)
TUMBRA_QXR_PICTURE(qxracousticGuitar_selected_png)
TUMBRA_QXR_PICTURE(qxrbass_png)
TUMBRA_QXR_PICTURE(qxrbass_selected_png)
TUMBRA_QXR_PICTURE(qxrvocal_png)
TUMBRA_QXR_PICTURE(qxrvocal_selected_png)

#undef TUMBRA_QXR_PICTURE

// One of them decoded through the hardened decoder, once while anything
// holds it: every widget that asks for the same bytes shares the image.
// A picture that does not decode gives the null image. Message thread only.
juce::Image decode(const char* data, int size);
// Forgets the decoded pictures nothing holds any more.
void releaseUnused();
} // namespace QXRPictures

#define TUMBRA_QXR_IMAGE(name) QXRPictures::decode(QXRPictures::name, QXRPictures::name##Size)
