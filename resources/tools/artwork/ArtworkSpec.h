#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <utility>
#include <vector>

// What the artwork generator draws: one record per bundle image. Each GUI
// subsystem lists its images in a source file of its own; the effect
// pictures are derived from the compiled-in effect tables.
namespace artwork
{
enum class Kind
{
    Plate,       // a flat background, caption centred
    Tile,        // a flat background without caption (tiled, separators)
    Strip,       // button strip: 3 columns (normal, mouse over, pressed) x rows (states)
    Knob,        // vertical film strip of `frames` knob positions
    Pedal,       // vertical film strip of `frames` expression-pedal positions
    Panel,       // an effect body with its controls' places marked
    Module,      // a chain-module picture
    Catalog,     // a model catalog grid
    SliderTrack, // fader or pedal travel
    SliderThumb, // fader cap or pedal tread
    Icon,        // a round symbol with a glyph
    Cursor,      // a small hand
    Led,         // vertical strip of `frames` lamp states (off, on)
    Slice,       // one piece of a nine-slice button or frame
    Frames,      // vertical strip of button frames (normal, mouse over, pressed)
    Glyphs,      // lit characters, one per cell at the cell's full height, on transparency
    PedalStep,   // a calibration step's picture: the expression pedal as the step asks (`variant` 1 to 4)
};

// A control drawn onto a panel, at its place in the panel's coordinates.
struct PanelMark
{
    juce::Rectangle<int> bounds;
    juce::String caption;
    bool round = true;
    // Where the caption goes when not under the control, as on a form
    // whose captions stand beside its fields; drawn up to 13 px high.
    juce::Rectangle<int> captionArea;
    // A key of the string tables: the caption is that key's text, and the
    // image is drawn once per language (as ImageSpec::captionKey).
    juce::String captionKey;
};

// A catalog cell: the model it shows; empty captions stay transparent.
struct CatalogCell
{
    juce::Rectangle<int> bounds;
    juce::String caption;
};

struct ImageSpec
{
    juce::String name;
    // The size of one cell (Strip), frame (Knob, Pedal, Led) or of the whole
    // image (every other kind).
    int width = 0;
    int height = 0;
    Kind kind = Kind::Plate;
    int frames = 1; // rows of a Strip, frames of a film strip
    juce::String caption;
    // A key of the string tables: the image is drawn once per language of
    // the bundle, into that language's folder, with the key's text there as
    // its caption.
    juce::String captionKey;
    // The family the caption asks for by its desktop name (through the
    // platform's aliases); empty for the generator's own.
    juce::String captionFamily;
    // Where a plate's caption goes; empty for the whole plate.
    juce::Rectangle<int> captionArea;
    // The tallest a plate's caption is drawn.
    float captionHeight = 16.0f;
    // Pixels at a strip cell's right the caption keeps clear (another button
    // lies over them).
    int captionInsetRight = 0;
    juce::uint32 colour = 0xFF4A4A4A;
    int variant = 0; // which of its kind's drawings (PedalStep: the step)
    int group = -1; // image group of the "Images" resource, -1 for none
    std::vector<PanelMark> marks;
    std::vector<CatalogCell> cells;

    // Whether the image is drawn once per language.
    bool isLocalized() const
    {
        if (captionKey.isNotEmpty())
            return true;
        for (const auto& mark : marks)
            if (mark.captionKey.isNotEmpty())
                return true;
        return false;
    }

    // The size of the whole image.
    int imageWidth() const { return kind == Kind::Strip ? 3 * width : width; }
    int imageHeight() const
    {
        return kind == Kind::Strip || kind == Kind::Knob || kind == Kind::Pedal || kind == Kind::Led
                   || kind == Kind::Frames
                   ? frames * height
                   : height;
    }
};

using ImageList = std::vector<ImageSpec>;

// Shorthands for the lists.
inline ImageSpec image(const juce::String& name, Kind kind, int width, int height, juce::uint32 colour = 0xFF4A4A4A,
                       const juce::String& caption = {}, int frames = 1)
{
    ImageSpec art;
    art.name = name;
    art.kind = kind;
    art.width = width;
    art.height = height;
    art.colour = colour;
    art.caption = caption;
    art.frames = frames;
    return art;
}

// A button strip of the given cell size and number of states.
inline ImageSpec strip(const juce::String& name, int cellWidth, int cellHeight, int states, const juce::String& caption,
                       juce::uint32 colour = 0xFF505050)
{
    return image(name, Kind::Strip, cellWidth, cellHeight, colour, caption, states);
}

// A piece whose name ends in its size, "..._<width>x<height>".
ImageSpec sizedByName(const juce::String& name, Kind kind, juce::uint32 colour);

// The images of each subsystem, appended in a fixed order.
void addToolkitImages(ImageList& images);
void addShellImages(ImageList& images);
void addEffectViewImages(ImageList& images);
void addPlayerImages(ImageList& images);
void addTimelineImages(ImageList& images);
void addPreferencesImages(ImageList& images);
// The online page's 21 x 21 logged-in mark, compiled into the program.
juce::Image checkMark();
void addItemInfoImages(ImageList& images);
void addLibraryListImages(ImageList& images);
void addLibraryPanelImages(ImageList& images);
// The QXR editor's bundle pictures, and the pictures its widgets carry
// compiled in, written as one C++ source of byte arrays.
std::vector<std::pair<juce::String, juce::Image>> qxrBundlePictures();
std::vector<std::pair<juce::String, juce::Image>> qxrCompiledPictures();
juce::String qxrPictureSource(const std::vector<std::pair<juce::String, juce::Image>>& pictures);

// Where a panel of that size writes its model's name: right-aligned along
// its bottom edge, the text's own width.
juce::Rectangle<int> panelTitleArea(const juce::String& title, int panelWidth, int panelHeight);

// The image drawn for a record.
juce::Image paint(const ImageSpec& art);

// A sheet of every image, scaled into cells and named, for looking at them.
juce::Image contactSheet(const ImageList& images, const std::vector<juce::Image>& pictures);

// The font the generator captions with; its family goes through the
// platform's aliases, as the application's do.
juce::Font captionFont(float height, bool bold = true, const juce::String& family = {});
} // namespace artwork

namespace artwork
{
// The bundle's control positions: one element per model, named after its
// abbreviated name without blanks, apostrophes and slashes, with the places
// of its controls ("<parameter>_X", "_Y") and power switches ("Power<n>_X",
// "_Y") in panel pixels.
std::unique_ptr<juce::XmlElement> makeEffectControlPositions();
} // namespace artwork
