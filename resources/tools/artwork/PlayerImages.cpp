// The player area's pictures: the header's level meters and the sidebar's
// practice panels.
#include "resources/tools/artwork/ArtworkSpec.h"

namespace artwork
{
namespace
{
constexpr juce::uint32 kTunerLetterColour = 0xFFFFAC00; // the glow's amber
} // namespace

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

    // The tuner: eleven cent LEDs side by side from x 9 (the centre one
    // wider and amber), the glow strip under them, a clear cover, the note
    // letters in seven rows and the sharp sign. A letter is drawn at (157, 77)
    // and the sign right after it, so a 20 x 24 letter and the 12 x 12 sign
    // end at x 189, y 101 of the 200 x 104 panel.
    const char* leds[] = { "TunerMeterL5", "TunerMeterL4", "TunerMeterL3", "TunerMeterL2", "TunerMeterL1" };
    const char* rightLeds[] = { "TunerMeterR1", "TunerMeterR2", "TunerMeterR3", "TunerMeterR4", "TunerMeterR5" };
    for (int i = 0; i < 5; ++i)
    {
        images.push_back(image(leds[i], Kind::Tile, 14, 16 - 2 * (4 - i) / 2, 0xFFE04A2A));
        images.push_back(image(rightLeds[i], Kind::Tile, 14, 16 - 2 * i / 2, 0xFFE04A2A));
    }
    images.push_back(image("TunerMeterCenter", Kind::Tile, 22, 20, 0xFF52D452));
    images.push_back(image("TunerMeterLed", Kind::Tile, 164, 4, 0xFFFFAC00));
    auto cover = image("TunerMeterCover", Kind::Catalog, 186, 30);
    images.push_back(cover);
    constexpr int kNoteWidth = 20;
    constexpr int kNoteHeight = 24;
    auto notes = image("TunerLedNote", Kind::Glyphs, kNoteWidth, 7 * kNoteHeight, kTunerLetterColour);
    const char* letters[] = { "C", "D", "E", "F", "G", "A", "B" };
    for (int row = 0; row < 7; ++row)
        notes.cells.push_back({ { 0, row * kNoteHeight, kNoteWidth, kNoteHeight }, letters[row] });
    images.push_back(notes);
    auto sharp = image("TunerLedSharp", Kind::Glyphs, 12, 12, kTunerLetterColour);
    sharp.cells.push_back({ { 0, 0, 12, 12 }, "#" });
    images.push_back(sharp);
    images.push_back(image("MouseCursorMacStandard", Kind::Cursor, 16, 16, 0, {}, 1));

    // The metronome: tap and accent buttons, the level slider, and per
    // sound a selector face and a two-frame menu icon (normal, then the
    // highlighted frame 26 pixels down).
    images.push_back(strip("MetronomeButtonTap", 46, 20, 1, "TAP"));
    images.push_back(strip("MetronomeButtonAccent", 46, 20, 2, "ACC"));
    images.push_back(image("SliderSidebarTop", Kind::SliderThumb, 10, 15));
    images.push_back(image("SliderSidebarBack", Kind::SliderTrack, 129, 15));
    const char* sounds[][2] = { { "Click", "Click" }, { "SideStick", "Side Stick" }, { "Cowbell", "Cowbell" },
                                { "HiHat", "Hi-Hat" } };
    // A selector face per choice and its two-frame menu icon, normal and
    // highlighted.
    const auto addChoice = [&images](const juce::String& kind, const juce::String& key, const char* caption) {
        images.push_back(image("ComboBox" + kind + key, Kind::Plate, 127, 20, 0xFF3C3C3C, caption));
        images.push_back(image("MenuIcon" + kind + key, Kind::Led, 24, 26, 0xFF9A9A9A, {}, 2));
        images.push_back(image("MenuIcon" + kind + key + "Black", Kind::Led, 24, 26, 0xFF202020, {}, 2));
    };
    for (const auto& sound : sounds)
        addChoice("Metronome", sound[0], sound[1]);
    const char* pickups[][2] = { { "Single", "Hum > Single" }, { "Humbacker", "Single > Hum" },
                                 { "HalfTone", "Half Tone" }, { "PhaseOut", "Phase Out" } };
    for (const auto& pickup : pickups)
        addChoice("Pickup", pickup[0], pickup[1]);

    // The drum panel's pattern button: one state, the pattern's name is its
    // caption, drawn over the plate.
    images.push_back(strip("DrumPlayerButtonRhythm", 129, 20, 1, {}, 0xFF3C3C3C));
}
} // namespace artwork
