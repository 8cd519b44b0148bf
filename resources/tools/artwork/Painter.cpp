/*
 * Turns each image specification into pixels. paint() allocates a cleared picture of the
 * specification's full size and hands it to the one painter for its kind; most kinds with several
 * frames stack them downwards from the top-left corner, one cell height apart. The painters share
 * the base colour, the fixed text, accent and edge colours, and captionFont(), but keep no state
 * between calls, so the same specification gives the same drawing in whatever order it is painted.
 * contactSheet() works on the finished pictures and needs them in the same order as their
 * specifications.
 */
#include "resources/tools/artwork/ArtworkSpec.h"

#include "gui/effects/PanelCaption.h"
#include "platform/FontAliases.h"

#include <cmath>
#include <utility>

namespace artwork
{
namespace
{
constexpr juce::uint32 kText = 0xFFCCCCCC;
// The expression-pedal LED segment in MakeArtwork.cpp spells out the same value, so a change here
// does not reach it.
constexpr juce::uint32 kAccent = 0xFFFFAC00;
constexpr juce::uint32 kEdge = 0xFF1E1E1E;
constexpr float kPi = 3.14159265358979f;

// The number is read as alpha, red, green, blue from the top byte down, so a colour written
// without its leading FF would draw nothing visible.
juce::Colour base(const ImageSpec& art) { return juce::Colour(art.colour); }

// The three columns of a button: the mouse lights it, a press darkens it.
juce::Colour columnShade(juce::Colour colour, int column)
{
    // Column 0 and any unexpected number keep the plain colour. paintFrames() borrows these shades
    // for its rows as well, so a change here also alters the status icons.
    switch (column)
    {
    case 1: return colour.brighter(0.35f);
    case 2: return colour.darker(0.45f);
    default: return colour;
    }
}

// The text height is 60% of the area's height, capped at maxHeight: a 14-high cell gives 8.4, a
// 24-high field would give 14.4 and is held at 13. An empty family selects captionFont()'s default
// face.
void drawCaption(juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Colour colour,
                 float maxHeight = 13.0f, const juce::String& family = {})
{
    // The margin taken off below uses 4 pixels of width and 2 of height, so smaller areas have no
    // room for text and are left without it.
    if (text.isEmpty() || area.getWidth() < 4 || area.getHeight() < 6)
        return;
    g.setColour(colour);
    g.setFont(captionFont(juce::jmin(maxHeight, static_cast<float>(area.getHeight()) * 0.6f), true, family));
    // A long caption may break into two lines and be squeezed to 70% of its width before it is cut
    // short.
    g.drawFittedText(text, area.reduced(2, 1), juce::Justification::centred, 2, 0.7f);
}

// Also the ground that paintPanel() draws on. Tiles and panels pass false for the caption: a tile
// shows none, and a panel places its title itself.
void paintPlate(juce::Graphics& g, const ImageSpec& art, bool caption)
{
    const auto area = juce::Rectangle<int>(0, 0, art.width, art.height);
    g.fillAll(base(art));
    // A frame on a picture only a few pixels across would cover most of its face, so both sides
    // must exceed 4.
    if (art.width > 4 && art.height > 4)
    {
        g.setColour(base(art).brighter(0.25f));
        g.drawRect(area, 1);
    }
    if (caption)
        drawCaption(g, art.caption, art.captionArea.isEmpty() ? area : art.captionArea,
                    juce::Colour(kText).withAlpha(0.8f), art.captionHeight, art.captionFamily);
}

// Width and height are those of one button, not of the picture: a 90 by 23 strip with two rows
// fills 270 by 46 pixels, three mouse columns across and one state per row.
void paintStrip(juce::Graphics& g, const ImageSpec& art)
{
    for (int row = 0; row < art.frames; ++row)
        for (int column = 0; column < 3; ++column)
        {
            const auto cell = juce::Rectangle<int>(column * art.width, row * art.height, art.width, art.height);
            // Row 0 is off; further states light the button in the accent colour.
            const auto face = columnShade(row == 0 ? base(art) : juce::Colour(kAccent).darker(0.15f), column);
            // Half a pixel in from the cell, the one-pixel outline falls on whole pixels and does
            // not spill into the neighbouring button.
            const auto body = cell.toFloat().reduced(0.5f);
            // Low buttons get smaller corners: a 23-high cell has a 22-high body and reaches the
            // limit of 4, while a 10-high one gets 2.7.
            const float corner = juce::jmin(4.0f, body.getHeight() * 0.3f);
            g.setColour(face);
            g.fillRoundedRectangle(body, corner);
            g.setColour(juce::Colour(kEdge));
            g.drawRoundedRectangle(body, corner, 1.0f);
            // The inset keeps the right part of the button free of text; the caption is centred in
            // what remains, not in the whole cell. Lit rows switch to the dark colour so that the
            // text stands out from the accent.
            drawCaption(g, art.caption, cell.withTrimmedRight(art.captionInsetRight),
                        row == 0 ? juce::Colour(kText) : juce::Colour(kEdge), 13.0f, art.captionFamily);
        }
}

void paintKnob(juce::Graphics& g, const ImageSpec& art)
{
    // The knob is as wide as the shorter side allows and stays round and centred in a cell that is
    // not square.
    const float size = static_cast<float>(juce::jmin(art.width, art.height));
    for (int frame = 0; frame < art.frames; ++frame)
    {
        const float top = static_cast<float>(frame * art.height);
        const auto box = juce::Rectangle<float>(0.0f, top, static_cast<float>(art.width), static_cast<float>(art.height))
                             .withSizeKeepingCentre(size - 2.0f, size - 2.0f);
        g.setColour(base(art));
        g.fillEllipse(box);
        g.setColour(juce::Colour(kEdge));
        g.drawEllipse(box, 1.0f);
        // 270 degrees of travel, from lower left to lower right.
        const float p = art.frames > 1 ? static_cast<float>(frame) / static_cast<float>(art.frames - 1) : 0.0f;
        // Measured clockwise from straight up: the first frame gives -135 degrees, the middle of
        // the travel 0 and the last frame +135. A knob with a single frame has p at 0 and points
        // to the lower left.
        const float angle = kPi * (-0.75f + 1.5f * p);
        const auto centre = box.getCentre();
        const float radius = box.getWidth() * 0.5f;
        g.setColour(juce::Colour(kAccent));
        // Sine goes to x and the negated cosine to y because y grows downwards. The pointer runs
        // from a quarter to nine tenths of the radius, and is at least 1.5 thick so that it shows
        // on small knobs.
        g.drawLine(centre.x + std::sin(angle) * radius * 0.25f, centre.y - std::cos(angle) * radius * 0.25f,
                   centre.x + std::sin(angle) * radius * 0.9f, centre.y - std::cos(angle) * radius * 0.9f,
                   juce::jmax(1.5f, radius * 0.15f));
    }
}

void paintPedal(juce::Graphics& g, const ImageSpec& art)
{
    for (int frame = 0; frame < art.frames; ++frame)
    {
        const auto cell = juce::Rectangle<float>(0.0f, static_cast<float>(frame * art.height),
                                                 static_cast<float>(art.width), static_cast<float>(art.height));
        g.setColour(base(art).darker(0.4f));
        g.fillRoundedRectangle(cell.reduced(4.0f, 2.0f), 6.0f);
        // The tread tilts from heel (frame 0) to toe (last frame).
        const float p = art.frames > 1 ? static_cast<float>(frame) / static_cast<float>(art.frames - 1) : 0.0f;
        // Only the tread's upper edge moves; its lower edge stays 10 above the cell's bottom. In a
        // 100-high cell the upper edge goes from 10 down to 55, with the lower at 90. A cell must
        // be more than 36 high, or the two edges would cross in the last frame.
        const float toe = cell.getY() + 10.0f + p * (cell.getHeight() * 0.45f);
        juce::Path tread;
        tread.startNewSubPath(cell.getX() + 10.0f, toe);
        tread.lineTo(cell.getRight() - 10.0f, toe);
        tread.lineTo(cell.getRight() - 10.0f, cell.getBottom() - 10.0f);
        tread.lineTo(cell.getX() + 10.0f, cell.getBottom() - 10.0f);
        tread.closeSubPath();
        g.setColour(base(art));
        g.fillPath(tread);
        g.setColour(juce::Colour(kAccent));
        g.drawLine(cell.getX() + 14.0f, toe + 4.0f, cell.getRight() - 14.0f, toe + 4.0f, 2.0f);
    }
}

// Used both to draw the title and to measure it in panelTitleArea(), so that the measured area
// fits the drawn text.
constexpr float kPanelTitleHeight = 28.0f;
constexpr int kPanelTitleInset = 12;

// Order matters: the plate fills the whole picture first, then comes the faint title, then the
// marks in list order, so that a later mark covers an earlier one and the title.
void paintPanel(juce::Graphics& g, const ImageSpec& art)
{
    paintPlate(g, art, false);
    g.setColour(juce::Colour(kText).withAlpha(0.35f));
    g.setFont(captionFont(kPanelTitleHeight));
    g.drawText(art.caption, panelTitleArea(art.caption, art.width, art.height), juce::Justification::centredRight,
               false);
    for (const auto& mark : art.marks)
    {
        g.setColour(base(art).darker(0.5f));
        if (mark.round)
            g.fillEllipse(mark.bounds.toFloat());
        else
            g.fillRoundedRectangle(mark.bounds.toFloat(), 3.0f);
        // With an area of its own, a caption may be up to 13 high and uses the language's face.
        // Without one it goes under the mark, at most 10 high and in the default face, so a mark
        // captioned from the string tables needs its own area.
        if (!mark.captionArea.isEmpty())
            drawCaption(g, mark.caption, mark.captionArea, juce::Colour(kText), 13.0f, art.captionFamily);
        else
            drawCaption(g, mark.caption, Tumbra::PanelCaption::areaUnder(mark.bounds), juce::Colour(kText), 10.0f);
    }
}

void paintModule(juce::Graphics& g, const ImageSpec& art)
{
    const auto body = juce::Rectangle<float>(0.0f, 0.0f, static_cast<float>(art.width), static_cast<float>(art.height))
                          .reduced(1.0f);
    g.setColour(base(art));
    g.fillRoundedRectangle(body, 6.0f);
    g.setColour(base(art).brighter(0.4f));
    g.drawRoundedRectangle(body, 6.0f, 1.5f);
    // Modules that are tall or square give up 8 pixels at the top and bottom before the text
    // height is worked out: a 40 by 40 module leaves 22, which gives 13.2, held at 12.
    drawCaption(g, art.caption, art.width > art.height ? body.toNearestInt() : body.toNearestInt().reduced(0, 8),
                juce::Colour(kText), 12.0f);
}

void paintCatalog(juce::Graphics& g, const ImageSpec& art)
{
    for (const auto& cell : art.cells)
    {
        if (cell.caption.isEmpty())
            continue; // an empty cell stays transparent
        // Three pixels off each side leave a gap of 6 between the boxes of adjoining cells. The
        // caption is still fitted to the whole cell.
        const auto box = cell.bounds.toFloat().reduced(3.0f);
        g.setColour(base(art));
        g.fillRoundedRectangle(box, 4.0f);
        g.setColour(base(art).brighter(0.3f));
        g.drawRoundedRectangle(box, 4.0f, 1.0f);
        drawCaption(g, cell.caption, cell.bounds, juce::Colour(kText), 13.0f);
    }
}

void paintGlyphs(juce::Graphics& g, const ImageSpec& art)
{
    g.setColour(base(art));
    for (const auto& cell : art.cells)
    {
        // The whole cell height, never squeezed: a display's letters read at
        // a glance.
        g.setFont(captionFont(static_cast<float>(cell.bounds.getHeight())));
        // With the ellipsis turned off, a character wider than its cell is drawn in full instead
        // of being replaced by dots.
        g.drawText(cell.caption, cell.bounds, juce::Justification::centred, false);
    }
}

// Track and thumb are separate pictures. The proportions alone tell which way each lies, and a
// square one counts as horizontal.
void paintSlider(juce::Graphics& g, const ImageSpec& art, bool thumb)
{
    const auto area = juce::Rectangle<float>(0.0f, 0.0f, static_cast<float>(art.width), static_cast<float>(art.height));
    if (thumb)
    {
        g.setColour(base(art).brighter(0.3f));
        g.fillRoundedRectangle(area.reduced(0.5f), 2.0f);
        g.setColour(juce::Colour(kAccent));
        // The accent line crosses the thumb's longer side: a wide thumb gets an upright line, a
        // tall one a level line.
        if (art.width >= art.height)
            g.fillRect(area.withSizeKeepingCentre(2.0f, area.getHeight() - 2.0f));
        else
            g.fillRect(area.withSizeKeepingCentre(area.getWidth() - 2.0f, 2.0f));
        return;
    }
    g.setColour(base(art).darker(0.5f));
    g.fillRoundedRectangle(area, 3.0f);
    g.setColour(juce::Colour(kEdge));
    // Here the groove follows the longer side, 3 pixels thick and stopping 3 short of each end.
    if (art.width >= art.height)
        g.fillRect(area.withSizeKeepingCentre(area.getWidth() - 6.0f, 3.0f));
    else
        g.fillRect(area.withSizeKeepingCentre(3.0f, area.getHeight() - 6.0f));
}

void paintIcon(juce::Graphics& g, const ImageSpec& art)
{
    const auto area = juce::Rectangle<float>(0.0f, 0.0f, static_cast<float>(art.width), static_cast<float>(art.height))
                          .reduced(1.0f);
    g.setColour(base(art));
    g.fillEllipse(area);
    // The limit of 40 matters only for large icons: a 48-high icon leaves 46 inside the margin and
    // gets 27.6, a 14-high one gets 7.2.
    drawCaption(g, art.caption, area.toNearestInt(), juce::Colours::white, 40.0f);
}

void paintCursor(juce::Graphics& g, const ImageSpec& art)
{
    const float w = static_cast<float>(art.width);
    const float h = static_cast<float>(art.height);
    juce::Path hand;
    hand.addRoundedRectangle(w * 0.2f, h * 0.35f, w * 0.6f, h * 0.55f, 3.0f);
    // For this kind the frame count is the number of fingers, and only one hand is drawn. Fingers
    // are 0.12 of the width at steps of 0.15, so four reach from 0.2 to 0.77, within the palm's
    // 0.2 to 0.8. They end at 0.45 of the height, below the palm's top at 0.35, which joins them
    // to it.
    const int fingers = art.frames; // 4 open, 1 grabbing
    for (int i = 0; i < fingers; ++i)
        hand.addRoundedRectangle(w * (0.2f + 0.15f * static_cast<float>(i)), h * 0.1f, w * 0.12f, h * 0.35f, 2.0f);
    g.setColour(juce::Colours::white);
    g.fillPath(hand);
    g.setColour(juce::Colours::black);
    g.strokePath(hand, juce::PathStrokeType(1.0f));
}

void paintLed(juce::Graphics& g, const ImageSpec& art)
{
    for (int frame = 0; frame < art.frames; ++frame)
    {
        const auto cell = juce::Rectangle<float>(0.0f, static_cast<float>(frame * art.height),
                                                 static_cast<float>(art.width), static_cast<float>(art.height));
        // Frame 0 is the dark, unlit state; every later frame has the same full colour.
        g.setColour(frame == 0 ? base(art).darker(0.7f) : base(art));
        // Square cells make round lamps with a pixel of margin, others make bars that fill the
        // cell to its edges.
        if (art.width == art.height)
            g.fillEllipse(cell.reduced(1.0f));
        else
            g.fillRect(cell);
    }
}

// The expression pedal from the side on a plate: its base, and the tread
// hinged near the heel, tilted by `angle` radians (positive: toe down).
// Returns the toe's and the heel's ends of the tread.
std::pair<juce::Point<float>, juce::Point<float>> drawPedalSide(juce::Graphics& g, juce::Rectangle<float> area,
                                                                 float angle)
{
    // The sizes are in fixed pixels and do not scale with the picture. The base ends 126 from the
    // left and the level tread 130, so anything placed beside the pedal has to start beyond that.
    const auto body = juce::Rectangle<float>(area.getX() + 14.0f, area.getBottom() - 46.0f, 112.0f, 16.0f);
    g.setColour(juce::Colour(0xFF2A2A2A));
    g.fillRoundedRectangle(body, 4.0f);
    g.setColour(juce::Colour(0xFF6A6A6A));
    g.drawRoundedRectangle(body, 4.0f, 1.0f);
    const juce::Point<float> hinge(body.getX() + 22.0f, body.getY() - 2.0f);
    juce::Path tread;
    // Laid out around the hinge as the origin: 18 pixels to the heel side, 94 to the toe side,
    // with the underside on the hinge line.
    tread.addRoundedRectangle(-18.0f, -9.0f, 112.0f, 9.0f, 3.0f);
    // Turn first, then move to the hinge. The other way round, the tread would swing about the
    // picture's corner.
    const auto turn = juce::AffineTransform::rotation(angle).translated(hinge.x, hinge.y);
    tread.applyTransform(turn);
    g.setColour(juce::Colour(0xFF8A8A8A));
    g.fillPath(tread);
    g.setColour(juce::Colour(kEdge));
    g.strokePath(tread, juce::PathStrokeType(1.0f));
    g.setColour(juce::Colour(kText));
    g.fillEllipse(hinge.x - 3.0f, hinge.y - 3.0f, 6.0f, 6.0f);
    // Both points lie 4 pixels in from the tread's ends and go through the same turn, so they
    // follow the tilt: at 0.10 radians the toe point drops from 5 above the hinge to about 4 below
    // it. The toe comes first in the pair, and paintPedalStep() relies on that.
    return { juce::Point<float>(90.0f, -5.0f).transformedBy(turn), juce::Point<float>(-14.0f, -5.0f).transformedBy(turn) };
}

// A downward arrow in the accent colour ending just above a point.
void drawPressArrow(juce::Graphics& g, juce::Point<float> at)
{
    g.setColour(juce::Colour(kAccent));
    // The shaft starts 40 above the point and the tip stops 6 above it, so the arrow does not
    // touch the tread.
    g.drawArrow({ at.x, at.y - 40.0f, at.x, at.y - 6.0f }, 4.0f, 14.0f, 12.0f);
}

void paintPedalStep(juce::Graphics& g, const ImageSpec& art)
{
    const auto area = juce::Rectangle<float>(0.0f, 0.0f, static_cast<float>(art.width), static_cast<float>(art.height));
    g.setColour(base(art));
    g.fillRoundedRectangle(area, 6.0f);
    g.setColour(base(art).brighter(0.25f));
    g.drawRoundedRectangle(area.reduced(0.5f), 6.0f, 1.0f);
    constexpr float kToeDown = 0.10f;
    constexpr float kHeelDown = -0.30f;
    // Variants 1 to 3 are the cable, toe-down and heel-down steps; every other number draws the
    // finished picture, so a new step needs its own case.
    switch (art.variant)
    {
    case 1:
    {
        // The pedal's cable into the interface's input.
        drawPedalSide(g, area, 0.0f);
        // Placed from the right edge, while the pedal is placed from the left: the two stay apart
        // only in a picture more than 188 wide.
        const auto unit = juce::Rectangle<float>(area.getRight() - 58.0f, area.getBottom() - 70.0f, 46.0f, 40.0f);
        g.setColour(juce::Colour(0xFF2A2A2A));
        g.fillRoundedRectangle(unit, 4.0f);
        g.setColour(juce::Colour(0xFF6A6A6A));
        g.drawRoundedRectangle(unit, 4.0f, 1.0f);
        for (int i = 0; i < 2; ++i)
        {
            g.setColour(juce::Colour(0xFF5A5A5A));
            g.fillEllipse(unit.getX() + 8.0f + 18.0f * static_cast<float>(i), unit.getY() + 7.0f, 12.0f, 12.0f);
        }
        const juce::Point<float> jack(unit.getX() + 6.0f, unit.getBottom() - 10.0f);
        juce::Path cable;
        // The cable leaves from the lower edge of the pedal's base and sags below it. It ends 2
        // pixels inside the plug, which is painted afterwards and hides the cable's end.
        cable.startNewSubPath(area.getX() + 20.0f, area.getBottom() - 30.0f);
        cable.cubicTo(area.getX() + 22.0f, area.getBottom() - 10.0f, jack.x - 30.0f, area.getBottom() - 8.0f,
                      jack.x - 10.0f, jack.y);
        g.setColour(juce::Colour(kEdge));
        g.strokePath(cable, juce::PathStrokeType(3.0f));
        g.setColour(juce::Colour(kAccent));
        g.fillRoundedRectangle(jack.x - 12.0f, jack.y - 3.0f, 12.0f, 6.0f, 2.0f);
        g.drawArrow({ jack.x - 2.0f, jack.y - 30.0f, jack.x - 2.0f, jack.y - 8.0f }, 3.0f, 10.0f, 9.0f);
        break;
    }
    case 2: drawPressArrow(g, drawPedalSide(g, area, kToeDown).first); break;
    case 3: drawPressArrow(g, drawPedalSide(g, area, kHeelDown).second); break;
    default:
    {
        // Done: the pedal at rest and a tick.
        drawPedalSide(g, area, 0.0f);
        const auto circle = juce::Rectangle<float>(area.getRight() - 62.0f, area.getY() + 14.0f, 46.0f, 46.0f);
        g.setColour(juce::Colour(kAccent));
        g.fillEllipse(circle);
        juce::Path tick;
        tick.startNewSubPath(circle.getX() + 11.0f, circle.getCentreY() + 1.0f);
        tick.lineTo(circle.getX() + 20.0f, circle.getBottom() - 12.0f);
        tick.lineTo(circle.getRight() - 10.0f, circle.getY() + 13.0f);
        g.setColour(juce::Colour(kEdge));
        g.strokePath(tick, juce::PathStrokeType(5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        break;
    }
    }
}

// The edge lines are chosen by looking for words in the picture's name, with upper and lower case
// told apart, so renaming a slice can change how it looks.
void paintSlice(juce::Graphics& g, const ImageSpec& art)
{
    g.fillAll(base(art));
    g.setColour(base(art).darker(0.5f));
    // Edges only where the piece is an edge: top row pieces get a top line,
    // left pieces a left line, and so on; middles stay flat so they stretch.
    const auto& name = art.name;
    if (name.contains("Top") || name.contains("Back"))
        g.fillRect(0, 0, art.width, 1);
    if (name.contains("Bottom") || name.contains("Back"))
        g.fillRect(0, art.height - 1, art.width, 1);
    if (name.contains("Left"))
        g.fillRect(0, 0, 1, art.height);
    if (name.contains("Right"))
        g.fillRect(art.width - 1, 0, 1, art.height);
}
void paintFrames(juce::Graphics& g, const ImageSpec& art)
{
    for (int frame = 0; frame < art.frames; ++frame)
    {
        const auto cell = juce::Rectangle<int>(0, frame * art.height, art.width, art.height);
        // The shades repeat every three frames. A two-row status icon gets the plain colour above
        // and the brighter one below, which is the row for a selected line.
        g.setColour(columnShade(base(art), frame % 3));
        g.fillEllipse(cell.toFloat().reduced(1.0f));
        drawCaption(g, art.caption, cell, juce::Colours::white);
    }
}
} // namespace

// The area is exactly as wide as the text, rounded up so that the last letter is not cut, and ends
// 12 from the right edge. In a 485 by 430 panel a title 100 wide gets x 373 and y 390. Nothing
// limits the width, so a title wider than the panel starts left of it.
juce::Rectangle<int> panelTitleArea(const juce::String& title, int panelWidth, int panelHeight)
{
    const int width = juce::roundToInt(std::ceil(captionFont(kPanelTitleHeight).getStringWidthFloat(title)));
    return { panelWidth - kPanelTitleInset - width, panelHeight - 40, width, 36 };
}

// The family goes through the platform's alias table, and an empty one stands for Helvetica.
// requireFaces() in MakeArtwork.cpp checks the faces behind the two families used so far; a
// further family needs its own check there, or a missing face would go unnoticed.
juce::Font captionFont(float height, bool bold, const juce::String& family)
{
    return { platform::fontFamilyAlias(family.isEmpty() ? juce::String("Helvetica") : family), height,
             bold ? juce::Font::bold : juce::Font::plain };
}

juce::Image paint(const ImageSpec& art)
{
    // Opaque pictures carry no alpha channel: smaller files that decode faster.
    const bool opaque = art.kind == Kind::Plate || art.kind == Kind::Tile || art.kind == Kind::Panel
                        || art.kind == Kind::Slice;
    // A kind drawn without alpha must be filled completely by its painter, as the plate and slice
    // painters do, because it has nothing transparent to fall back on. The rest start out fully
    // transparent. Each side is at least 1, so an empty specification still gives a usable image,
    // and the software type keeps the pixels in ordinary memory.
    juce::Image image(opaque ? juce::Image::RGB : juce::Image::ARGB, juce::jmax(1, art.imageWidth()),
                      juce::jmax(1, art.imageHeight()), true, juce::SoftwareImageType());
    juce::Graphics g(image);
    // There is no default case: a new kind without a line here would come out as the blank,
    // cleared picture.
    switch (art.kind)
    {
    case Kind::Plate: paintPlate(g, art, true); break;
    case Kind::Tile: paintPlate(g, art, false); break;
    case Kind::Strip: paintStrip(g, art); break;
    case Kind::Knob: paintKnob(g, art); break;
    case Kind::Pedal: paintPedal(g, art); break;
    case Kind::Panel: paintPanel(g, art); break;
    case Kind::Module: paintModule(g, art); break;
    case Kind::Catalog: paintCatalog(g, art); break;
    case Kind::Glyphs: paintGlyphs(g, art); break;
    case Kind::SliderTrack: paintSlider(g, art, false); break;
    case Kind::SliderThumb: paintSlider(g, art, true); break;
    case Kind::Icon: paintIcon(g, art); break;
    case Kind::Cursor: paintCursor(g, art); break;
    case Kind::Led: paintLed(g, art); break;
    case Kind::Slice: paintSlice(g, art); break;
    case Kind::Frames: paintFrames(g, art); break;
    case Kind::PedalStep: paintPedalStep(g, art); break;
    }
    return image;
}

namespace
{
// A long film strip shrinks to a hairline on the sheet: its first, middle and
// last frames side by side stand for it.
juce::Image preview(const ImageSpec& art, const juce::Image& picture)
{
    // Other kinds, and knobs or pedals with fewer than four frames, are shown whole.
    if ((art.kind != Kind::Knob && art.kind != Kind::Pedal) || art.frames < 4)
        return picture;
    juce::Image frames(juce::Image::ARGB, 3 * art.width, art.height, true, juce::SoftwareImageType());
    juce::Graphics g(frames);
    // For 61 frames these are 0, 30 and 60, each cut from the strip at its number times the frame
    // height.
    const int shown[] = { 0, art.frames / 2, art.frames - 1 };
    for (int i = 0; i < 3; ++i)
        g.drawImage(picture, i * art.width, 0, art.width, art.height, 0, shown[i] * art.height, art.width,
                    art.height);
    return frames;
}
} // namespace

// Each picture is found by its specification's index, so there must be at least as many pictures
// as specifications. The generator's run() adds exactly one for each, and for a localized picture
// that is the first language's.
juce::Image contactSheet(const ImageList& images, const std::vector<juce::Image>& pictures)
{
    constexpr int kCell = 160;
    constexpr int kLabel = 14;
    constexpr int kColumns = 12;
    const int count = static_cast<int>(images.size());
    // Rounds up: 24 images take two rows and 25 take three. An empty list gives no rows, and the
    // sheet is then still made one row high.
    const int rows = (count + kColumns - 1) / kColumns;
    juce::Image sheet(juce::Image::RGB, kColumns * kCell, juce::jmax(1, rows) * (kCell + kLabel), true,
                      juce::SoftwareImageType());
    juce::Graphics g(sheet);
    g.fillAll(juce::Colour(0xFF202020));
    for (int i = 0; i < count; ++i)
    {
        const auto picture = preview(images[static_cast<std::size_t>(i)], pictures[static_cast<std::size_t>(i)]);
        // Cells run left to right, then down: image 13 sits in the second column of the second
        // row, at (160, 174).
        const auto cell = juce::Rectangle<int>((i % kColumns) * kCell, (i / kColumns) * (kCell + kLabel), kCell,
                                               kCell + kLabel);
        const auto box = cell.withHeight(kCell).reduced(4);
        // A checker shows what is transparent.
        g.fillCheckerBoard(box.toFloat(), 8.0f, 8.0f, juce::Colour(0xFF6A6A6A), juce::Colour(0xFF808080));
        // Pictures are shrunk to fit the 152-pixel box but never enlarged: one of 304 by 100 gets
        // the scale 0.5 and is shown at 152 by 50.
        const float scale = juce::jmin(1.0f, static_cast<float>(box.getWidth()) / static_cast<float>(picture.getWidth()),
                                       static_cast<float>(box.getHeight()) / static_cast<float>(picture.getHeight()));
        // Cutting off the fraction could leave a very thin picture with no width or height at all,
        // so each side keeps at least one pixel.
        const int w = juce::jmax(1, static_cast<int>(static_cast<float>(picture.getWidth()) * scale));
        const int h = juce::jmax(1, static_cast<int>(static_cast<float>(picture.getHeight()) * scale));
        g.drawImage(picture, box.getX() + (box.getWidth() - w) / 2, box.getY() + (box.getHeight() - h) / 2, w, h, 0, 0,
                    picture.getWidth(), picture.getHeight());
        g.setColour(juce::Colour(kText));
        g.setFont(captionFont(10.0f, false));
        g.drawFittedText(images[static_cast<std::size_t>(i)].name, cell.withTop(cell.getBottom() - kLabel),
                         juce::Justification::centred, 1, 0.6f);
    }
    return sheet;
}
} // namespace artwork

namespace artwork
{
ImageSpec sizedByName(const juce::String& name, Kind kind, juce::uint32 colour)
{
    // Only the part after the last underscore counts, so earlier underscores are harmless: a name
    // ending in "_120x40" gives 120 wide and 40 high. The x must be lower case; without one the
    // height becomes 0.
    const auto size = name.fromLastOccurrenceOf("_", false, false);
    return image(name, kind, size.upToFirstOccurrenceOf("x", false, false).getIntValue(),
                 size.fromFirstOccurrenceOf("x", false, false).getIntValue(), colour);
}
} // namespace artwork
