// The application shell's pictures: header, welcome and about views, the
// modal frames, the in-app browser and the sidebar.
#include "resources/tools/artwork/ArtworkSpec.h"

namespace artwork
{
namespace
{
constexpr juce::uint32 kModalGray = 0xFF585858;

constexpr const char* kModalFrame[] = {
    "BackgroundModalTopLeftGray",    "BackgroundModalTopMiddleGray",    "BackgroundModalTopRightGray",
    "BackgroundModalBottomLeftGray", "BackgroundModalBottomMiddleGray", "BackgroundModalBottomRightGray",
    "BackgroundModalMiddleLeftGray", "BackgroundModalMiddleRightGray",
};
constexpr int kModalCorner = 16;

struct Welcome
{
    const char* name;
    const char* captionKey; // the caption, in the user's language
    int width;
    int height;
};

// Two rows of three 180 x 90 buttons from x 97 with 29-pixel gaps make the
// view 792 wide; the demo button is centred below them at x 315.
constexpr int kWelcomeWidth = 792;
constexpr Welcome kWelcomeButtons[] = {
    { "WelcomeButtonDragAndDrop", "Welcome_DragAndDrop", 180, 90 },
    { "WelcomeButtonFolder", "Welcome_Folder", 180, 90 },
    { "WelcomeButtonOpenRecent", "Welcome_OpenRecent", 180, 90 },
    { "WelcomeButtoniTunes", "Welcome_iTunes", 180, 90 },
    { "WelcomeButtonAudioCD", "Welcome_AudioCD", 180, 90 },
    { "WelcomeButtonBlank", "Welcome_Blank", 180, 90 },
    { "WelcomeButtonDemoSong", "Welcome_DemoSong", 162, 56 },
};
} // namespace

void addShellImages(ImageList& images)
{
    images.push_back(image("BackgroundHeader", Kind::Tile, 1024, 40, 0xFF2E2E2E));
    images.push_back(image("LabelMusic", Kind::Plate, 60, 16, 0xFF2E2E2E, "MUSIC"));
    images.push_back(strip("EditorButtonEffect", 84, 24, 2, "EFFECT"));
    images.push_back(strip("EditorButtonQXR", 84, 24, 2, "QXR"));
    images.push_back(strip("ButtonQXRLink", 24, 24, 2, "LINK"));
    // The panic button sits 154 px into the master meter's 169 px place, past
    // the drawn meter, so it is a 24 px square to stay inside the header.
    images.push_back(strip("HeaderButtonPanic", 24, 24, 1, "!", 0xFF7A2A2A));

    // The about view lays its labels out from y 270 down to 407; the product
    // name stands large in the upper part, where nothing lies over it.
    auto about = image("BackgroundAbout", Kind::Plate, 500, 420, 0xFF343434, "Tumbra");
    about.captionArea = { 50, 90, 400, 110 };
    about.captionHeight = 64.0f;
    images.push_back(about);

    // The title stands in the band above the buttons.
    auto welcome = image("BackgroundWelcome", Kind::Plate, kWelcomeWidth, 480, 0xFF343434);
    welcome.captionKey = "Welcome_Title";
    welcome.captionArea = { 0, 70, kWelcomeWidth, 40 };
    images.push_back(welcome);
    for (const auto& button : kWelcomeButtons)
    {
        auto art = strip(button.name, button.width, button.height, 1, {}, 0xFF4A4A4A);
        art.captionKey = button.captionKey;
        images.push_back(art);
    }

    for (const auto* name : kModalFrame)
    {
        const juce::String piece(name);
        const bool middleRow = piece.contains("MiddleLeft") || piece.contains("MiddleRight");
        const bool middleColumn = piece.contains("TopMiddle") || piece.contains("BottomMiddle");
        images.push_back(image(piece, Kind::Slice, middleColumn ? 1 : kModalCorner, middleRow ? 1 : kModalCorner,
                               kModalGray));
    }

    images.push_back(strip("BrowserButtonBack", 24, 22, 1, "<"));
    images.push_back(strip("BrowserButtonForward", 24, 22, 1, ">"));
    images.push_back(strip("BrowserButtonReload", 24, 22, 1, "R"));
    // The search field: a dark well under the words, which the box draws in
    // the light text colour, and a cancel mark that reads on it.
    images.push_back(image("BackgroundSearch", Kind::Tile, 200, 22, 0xFF1E1E1E));
    images.push_back(strip("SearchButtonCancel", 14, 14, 1, "x", 0xFF3C3C3C));
    images.push_back(image("BackgroundItemInfoHeader", Kind::Tile, 520, 40, 0xFF3A3A3A));

    images.push_back(image("BackgroundSidebar", Kind::Tile, 200, 560, 0xFF303030));
}
} // namespace artwork
