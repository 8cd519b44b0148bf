// The item information dialog's pictures: the kind icons and the two page
// backgrounds, with the captions of the fields the pages lay over them.
#include "resources/tools/artwork/ArtworkSpec.h"

namespace artwork
{
namespace
{
constexpr int kPageWidth = 485;
constexpr int kPageHeight = 430; // the buttons sit 37 above the bottom, clear of the fields
// The page's colour. A song's page leaves its song-name row out by drawing
// the rows below it one row higher, so no caption may reach across rows.
constexpr juce::uint32 kPageColour = 0xFF212121;

struct FieldCaption
{
    const char* key; // of the string tables, which name these fields in the lists
    int y;           // the top of the field's row
};

// Left of the fields, which start at x 98 (the comment field reaches y 383).
constexpr FieldCaption kCaptions[] = {
    { "List_Column_Name", 65 },           { "List_Column_AddToSequence", 118 }, { "List_Column_Artist", 154 },
    { "ImportCD_Column_Guitarist", 190 }, { "List_Column_Album", 227 },         { "List_Column_Comment", 278 },
};

ImageSpec page(const char* name)
{
    auto art = image(name, Kind::Panel, kPageWidth, kPageHeight, kPageColour);
    // The header row under the icon and title, then a rule above the fields.
    art.marks.push_back({ { 12, 56, kPageWidth - 24, 1 }, {}, false, {}, {} });
    return art;
}
} // namespace

void addItemInfoImages(ImageList& images)
{
    images.push_back(image("InfoIconSong", Kind::Icon, 48, 48, 0xFF2F7FBF, "S"));
    images.push_back(image("InfoIconEffect", Kind::Icon, 48, 48, 0xFFBF6A2F, "G"));
    images.push_back(image("InfoIconQXR", Kind::Icon, 48, 48, 0xFF5A9F3A, "Q"));

    auto fields = page("BackgroundItemInfo");
    // A zero-high mark carries only its caption, beside its 24-high field.
    for (const auto& field : kCaptions)
        fields.marks.push_back({ { 20, field.y, 66, 0 }, {}, false, { 14, field.y, 80, 24 }, field.key });
    images.push_back(fields);

    auto freeform = page("BackgroundItemInfoFreeform");
    // The description field's well: (27, 63, 443, 320).
    freeform.marks.push_back({ { 25, 61, 447, 324 }, {}, false, {}, {} });
    images.push_back(freeform);
}
} // namespace artwork
