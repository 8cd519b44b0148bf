// The QXR editor's pictures: the stage background and the speaker covers of
// the bundle, and the widgets' own pictures that the program carries inside
// itself (figures, strips, sliders, panels and speakers).
#include "resources/tools/artwork/ArtworkSpec.h"

#include "gui/isolation/QXRInstrumentSelector.h"

#include <cmath>

namespace artwork
{
namespace
{
// Lit parts are filled with kOrange and carry kDark text or shapes; unlit ones are dark grey with
// kText on them.
const juce::Colour kOrange(0xFFFFAC00);
const juce::Colour kGrey(0xFF8A8A8A);
const juce::Colour kDark(0xFF242424);
const juce::Colour kText(0xFFCCCCCC);

// The pixels start out transparent, so whatever a painter leaves untouched lets the background
// through. The software image type keeps them in plain memory rather than in a native platform
// image.
juce::Image blank(int w, int h)
{
    return juce::Image(juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
}

// The text stays on one line: a long one is squeezed to as little as 60 % of its width before it
// is cut short. The call leaves g set to this colour and font, so a caller has to set its own
// colour before it draws again.
void caption(juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Colour colour, float height)
{
    g.setColour(colour);
    g.setFont(captionFont(height));
    g.drawFittedText(text, area, juce::Justification::centred, 1, 0.6f);
}

// An instrument silhouette of the given type inside the area.
juce::Path instrument(int type, juce::Rectangle<float> r)
{
    // The types run from 0 to 8, in the order of kInstrumentCaptions. All measures are fractions
    // of r, so the same shape serves the 100 x 190 figure and the 26 x 31 strip icon.
    juce::Path p;
    const float cx = r.getCentreX();
    if (type == 8) // a microphone on its stand
    {
        // Head, stand and foot take 32, 58 and 10 % of the height, which adds up to the whole
        // area. In a 100-pixel area the head is 28 wide and the foot 61.6.
        const float w = r.getWidth() * 0.28f;
        p.addRoundedRectangle(cx - w / 2, r.getY(), w, r.getHeight() * 0.32f, w / 2);
        p.addRectangle(cx - w * 0.12f, r.getY() + r.getHeight() * 0.32f, w * 0.24f, r.getHeight() * 0.58f);
        p.addRoundedRectangle(cx - w * 1.1f, r.getBottom() - r.getHeight() * 0.1f, w * 2.2f, r.getHeight() * 0.1f, 2.0f);
        return p;
    }
    const bool bass = type == 7;
    const bool acoustic = type == 6;
    const float neckLength = r.getHeight() * (bass ? 0.55f : 0.45f);
    const float neckWidth = r.getWidth() * 0.09f;
    const float headH = r.getHeight() * 0.09f;
    p.addRoundedRectangle(cx - neckWidth * 0.9f, r.getY(), neckWidth * 1.8f, headH, 2.0f);
    p.addRectangle(cx - neckWidth / 2, r.getY() + headH, neckWidth, neckLength);
    // The body's box begins 4 % of the height above the neck's lower end. For a solo guitar in the
    // figure's area (top 86, height 190) that is 86 + 17.1 + 85.5 - 7.6 = 181, which leaves 95
    // pixels for the body.
    const float bodyTop = r.getY() + headH + neckLength - r.getHeight() * 0.04f;
    const float bodyH = r.getBottom() - bodyTop;
    const float bodyW = r.getWidth() * (acoustic ? 0.78f : 0.66f);
    // Types 0 to 2 and 3 to 5 share the same three bodies, so solo and backing look alike. The
    // bass gets the modern one, as 7 % 3 is 1; the acoustic guitar is caught by its own flag.
    const int style = type % 3; // classic, modern, metal
    if (acoustic || style == 0)
    {
        // The two ellipses overlap between 35 and 50 % of the body's height and fill as one shape.
        // They remain separate sub-paths, so stroking the path also draws their edges where they
        // cross.
        p.addEllipse(cx - bodyW * 0.38f, bodyTop, bodyW * 0.76f, bodyH * 0.5f);
        p.addEllipse(cx - bodyW / 2, bodyTop + bodyH * 0.35f, bodyW, bodyH * 0.65f);
    }
    else if (style == 1)
    {
        p.addRoundedRectangle(cx - bodyW / 2, bodyTop + bodyH * 0.1f, bodyW, bodyH * 0.9f, bodyW * 0.3f);
        p.addEllipse(cx - bodyW * 0.55f, bodyTop, bodyW * 0.35f, bodyH * 0.45f);
    }
    else
    {
        // The horns rise 15 % of the body's height above bodyTop, on both sides of the neck. At
        // 1.2 times bodyW their tips are the widest part, 79.2 pixels in the figure's 100-pixel
        // area.
        p.startNewSubPath(cx, bodyTop);
        p.lineTo(cx + bodyW * 0.6f, bodyTop - bodyH * 0.15f);
        p.lineTo(cx + bodyW * 0.35f, bodyTop + bodyH * 0.45f);
        p.lineTo(cx + bodyW * 0.45f, r.getBottom());
        p.lineTo(cx - bodyW * 0.45f, r.getBottom());
        p.lineTo(cx - bodyW * 0.35f, bodyTop + bodyH * 0.45f);
        p.lineTo(cx - bodyW * 0.6f, bodyTop - bodyH * 0.15f);
        p.closeSubPath();
    }
    return p;
}

// Indexed by instrument type. The branches in instrument() and the figures table in
// qxrCompiledPictures() follow the same order, so a change of order has to be made in all three.
const char* const kInstrumentCaptions[9] = { "Solo CLASSIC",   "Solo MODERN", "Solo METAL",
                                             "Backing CLASSIC", "Backing MODERN", "Backing METAL",
                                             "Acoustic Guitar", "Bass",        "Vocal" };

// A figure, muted (a crossed-out speaker beside it; transparent elsewhere)
// or spotlit.
juce::Image figure(int type, bool lit)
{
    auto image = blank(200, 344);
    juce::Graphics g(image);
    // The light goes down first, so that the caption and the body are painted over it.
    if (lit)
    {
        // The cone starts below the mode switch, which the figures pass over.
        juce::Path cone;
        cone.startNewSubPath(88.0f, 32.0f);
        cone.lineTo(112.0f, 32.0f);
        cone.lineTo(190.0f, 300.0f);
        cone.lineTo(10.0f, 300.0f);
        cone.closeSubPath();
        // The alpha falls from 0x70 at the top of the cone to 0x10 at its foot, so the beam fades
        // on its way down.
        g.setGradientFill(juce::ColourGradient(juce::Colour(0x70FFF0C0), 100.0f, 32.0f, juce::Colour(0x10FFF0C0), 100.0f,
                                               300.0f, false));
        g.fillPath(cone);
        g.setColour(juce::Colour(0x40FFE8A0));
        g.fillEllipse(20.0f, 280.0f, 160.0f, 22.0f);
    }
    // The area comes from the widget's class rather than from numbers here, so the two agree once
    // the pictures are generated again after a change.
    caption(g, kInstrumentCaptions[type], QXRInstrumentSelector::captionArea(), lit ? kOrange : kText.withAlpha(0.7f),
            16.0f);
    // The area is centred on x 100, like the cone, and ends at x 150, where the muted speaker
    // begins.
    const auto body = instrument(type, { 50.0f, 86.0f, 100.0f, 190.0f });
    g.setColour(lit ? kOrange : juce::Colour(0xFF6A6A6A));
    g.fillPath(body);
    g.setColour(lit ? juce::Colour(0xFFFFE0A0) : juce::Colour(0xFF9A9A9A));
    g.strokePath(body, juce::PathStrokeType(1.5f));
    if (!lit)
    {
        // A small speaker with a cross through it, beside the figure.
        juce::Path speaker;
        speaker.addRectangle(150.0f, 110.0f, 8.0f, 12.0f);
        // The horn's left edge spans y 110 to 122, the same as the box it joins. Both are
        // symmetric about y 116, which is also the height at which the two strokes of the cross
        // meet.
        speaker.startNewSubPath(158.0f, 110.0f);
        speaker.lineTo(168.0f, 102.0f);
        speaker.lineTo(168.0f, 130.0f);
        speaker.lineTo(158.0f, 122.0f);
        speaker.closeSubPath();
        g.setColour(kText.withAlpha(0.8f));
        g.fillPath(speaker);
        g.setColour(juce::Colour(0xFFE04040));
        g.drawLine(146.0f, 100.0f, 176.0f, 132.0f, 2.5f);
        g.drawLine(176.0f, 100.0f, 146.0f, 132.0f, 2.5f);
    }
    return image;
}

// The outline is centred half a pixel inside r, so its full width stays within the filled shape.
// The call changes g's colour, so callers set theirs afterwards.
void button(juce::Graphics& g, juce::Rectangle<float> r, bool lit)
{
    g.setColour(lit ? kOrange : juce::Colour(0xFF3A3A3A));
    g.fillRoundedRectangle(r, 3.0f);
    g.setColour(lit ? kOrange.brighter(0.4f) : juce::Colour(0xFF5A5A5A));
    g.drawRoundedRectangle(r.reduced(0.5f), 3.0f, 1.0f);
}

// One of the two halves is lit in either picture: the "off" picture shows Extract lit, not two
// dark buttons.
juce::Image reduceExtract(bool reduceLit)
{
    // Two 65-pixel halves with one free column between them: 66 + 65 = 131.
    auto image = blank(131, 24);
    juce::Graphics g(image);
    for (int i = 0; i < 2; ++i)
    {
        // With reduceLit true, half 0 gives true == true and half 1 gives false == true, so Reduce
        // is lit. With false both results flip.
        const bool lit = (i == 0) == reduceLit;
        const juce::Rectangle<float> r(i * 66.0f, 0.0f, 65.0f, 24.0f);
        button(g, r.reduced(1.0f), lit);
        caption(g, i == 0 ? "Reduce" : "Extract", r.toNearestInt(), lit ? kDark : kText, 13.0f);
    }
    return image;
}

juce::Image landR(bool lit)
{
    auto image = blank(43, 17);
    juce::Graphics g(image);
    button(g, { 0.5f, 0.5f, 42.0f, 16.0f }, lit);
    caption(g, "L&R", { 0, 0, 43, 17 }, lit ? kDark : kText, 11.0f);
    return image;
}

// The six beam types as band shapes: step up, narrow notch, narrow band,
// wide notch, wide band, step down.
juce::Image areaStrip(bool lit)
{
    // Six 36-pixel buttons at a pitch of 40: 5 * 40 + 36 = 236, which leaves 4 transparent pixels
    // between neighbours.
    auto image = blank(236, 17);
    juce::Graphics g(image);
    for (int zone = 0; zone < 6; ++zone)
    {
        const juce::Rectangle<float> r(zone * 40.0f, 0.0f, 36.0f, 17.0f);
        button(g, r.reduced(0.5f), lit);
        // y grows downwards, so hi is the smaller number. In zone 0 the line runs from x 5 to 31
        // with its step at x 18.
        const float x0 = r.getX() + 5.0f, x1 = r.getRight() - 5.0f, lo = 13.0f, hi = 4.0f;
        const float m = r.getCentreX();
        // Half the width of the notch or band: 8 pixels across for zones 1 and 2, 18 for zones 3
        // and 4. The two steps, zones 0 and 5, don't use it.
        const float half = zone == 1 || zone == 2 ? 4.0f : 9.0f;
        juce::Path shape;
        switch (zone)
        {
            case 0: shape.startNewSubPath(x0, lo); shape.lineTo(m, lo); shape.lineTo(m, hi); shape.lineTo(x1, hi); break;
            case 5: shape.startNewSubPath(x0, hi); shape.lineTo(m, hi); shape.lineTo(m, lo); shape.lineTo(x1, lo); break;
            case 1:
            case 3:
                shape.startNewSubPath(x0, hi); shape.lineTo(m - half, hi); shape.lineTo(m - half, lo);
                shape.lineTo(m + half, lo); shape.lineTo(m + half, hi); shape.lineTo(x1, hi);
                break;
            // Reached by zones 2 and 4, the bands; they are the notches of zones 1 and 3 with lo
            // and hi swapped.
            default:
                shape.startNewSubPath(x0, lo); shape.lineTo(m - half, lo); shape.lineTo(m - half, hi);
                shape.lineTo(m + half, hi); shape.lineTo(m + half, lo); shape.lineTo(x1, lo);
                break;
        }
        g.setColour(lit ? kDark : kText);
        g.strokePath(shape, juce::PathStrokeType(1.5f));
    }
    return image;
}

juce::Image instrumentStrip(bool lit)
{
    // Nine 42-pixel buttons at a pitch of 60: 8 * 60 + 42 = 522, with gaps of 18 pixels.
    auto image = blank(522, 37);
    juce::Graphics g(image);
    for (int zone = 0; zone < 9; ++zone)
    {
        const juce::Rectangle<float> r(zone * 60.0f, 0.0f, 42.0f, 37.0f);
        button(g, r.reduced(0.5f), lit);
        g.setColour(lit ? kDark : kText);
        // The zone number is passed on as the instrument type, so the strip's order is that of the
        // captions.
        g.fillPath(instrument(zone, r.reduced(8.0f, 3.0f)));
    }
    return image;
}

juce::Image sliderBall()
{
    auto image = blank(9, 10);
    juce::Graphics g(image);
    g.setColour(kOrange);
    // The half-pixel margin at the sides leaves room for the ball's smoothed edge.
    g.fillEllipse(0.5f, 1.0f, 8.0f, 8.0f);
    g.setColour(kOrange.brighter(0.6f));
    g.fillEllipse(2.5f, 3.0f, 3.0f, 3.0f);
    return image;
}

juce::Image selectMarker()
{
    auto image = blank(8, 5);
    juce::Graphics g(image);
    juce::Path p;
    // Points down: the base fills the top edge and the tip touches the middle of the bottom one.
    p.addTriangle(0.0f, 0.0f, 8.0f, 0.0f, 4.0f, 5.0f);
    g.setColour(juce::Colours::white);
    g.fillPath(p);
    return image;
}

// A faint groove for a slider's ball. The detail panel and the instrument
// panel share one background, so it carries no captions: under the
// instrument strip the grooves read as texture.
void groove(juce::Graphics& g, int x, int y, int w)
{
    // Three pixels down and four high puts the groove in the middle of a slider 10 pixels high.
    // The height isn't passed in, so a slider of another height would need a different offset.
    g.setColour(juce::Colour(0xFF181818));
    g.fillRoundedRectangle(static_cast<float>(x), static_cast<float>(y + 3), static_cast<float>(w), 4.0f, 2.0f);
}

juce::Image panelBackground(bool detail)
{
    auto image = blank(770, 81);
    juce::Graphics g(image);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xFF2E2E2E), 0.0f, 0.0f, juce::Colour(0xFF1C1C1C), 0.0f, 81.0f,
                                           false));
    g.fillAll();
    g.setColour(juce::Colour(0xFF4A4A4A));
    g.drawHorizontalLine(0, 0.0f, 770.0f);
    // The switch between the panels of the band: two arrows.
    g.setColour(juce::Colour(0xFF3A3A3A));
    g.fillRoundedRectangle(17.0f, 7.0f, 39.0f, 14.0f, 3.0f);
    g.setColour(kOrange.withAlpha(0.8f));
    g.drawRoundedRectangle(17.5f, 7.5f, 38.0f, 13.0f, 3.0f, 1.0f);
    juce::Path arrows;
    // The arrows point outwards and mirror each other about x 36.5, the centre of the button. They
    // are filled with the colour set for its outline.
    arrows.addTriangle(24.0f, 14.0f, 31.0f, 10.0f, 31.0f, 18.0f);
    arrows.addTriangle(49.0f, 14.0f, 42.0f, 10.0f, 42.0f, 18.0f);
    g.fillPath(arrows);
    // The rectangles are slider bounds in the panel's own pixels. A slider moved in the panel has
    // to be moved here too, or its ball leaves the groove.
    if (detail)
        for (auto slider : { juce::Rectangle<int>(107, 13, 236, 10), juce::Rectangle<int>(376, 21, 118, 10),
                             juce::Rectangle<int>(376, 48, 118, 10), juce::Rectangle<int>(576, 21, 118, 10),
                             juce::Rectangle<int>(576, 48, 118, 10) })
            groove(g, slider.getX(), slider.getY(), slider.getWidth());
    else
        for (auto slider : { juce::Rectangle<int>(167, 36, 236, 10), juce::Rectangle<int>(463, 36, 119, 10) })
            groove(g, slider.getX(), slider.getY(), slider.getWidth());
    return image;
}

// The speaker cabinet in perspective: the outer edge at x1 is the taller
// side; the cone circles sit between the edges.
juce::Path cabinet(bool left)
{
    // The right cabinet is the left one mirrored in the 193-pixel picture, each x becoming 193 -
    // x: 44 turns into 149 and 191 into 2. Changing one side means changing the other.
    juce::Path p;
    if (left)
    {
        p.startNewSubPath(44.0f, 16.0f);
        p.lineTo(191.0f, 8.0f);
        p.lineTo(191.0f, 238.0f);
        p.lineTo(44.0f, 268.0f);
    }
    else
    {
        p.startNewSubPath(149.0f, 16.0f);
        p.lineTo(2.0f, 8.0f);
        p.lineTo(2.0f, 238.0f);
        p.lineTo(149.0f, 268.0f);
    }
    p.closeSubPath();
    return p;
}

juce::Image speaker(bool left)
{
    auto image = blank(193, 279);
    juce::Graphics g(image);
    const auto box = cabinet(left);
    g.setColour(juce::Colour(0xFF1A1A1A));
    g.fillPath(box);
    g.setColour(juce::Colour(0xFF5A5A5A));
    g.strokePath(box, juce::PathStrokeType(2.0f));
    // Mirrored like the cabinet: 193 - 117 = 76.
    const float cx = left ? 117.0f : 76.0f;
    for (float cy : { 75.0f, 190.0f })
    {
        g.setColour(juce::Colour(0xFF2C2C2C));
        g.fillEllipse(cx - 44.0f, cy - 48.0f, 88.0f, 96.0f);
        g.setColour(juce::Colour(0xFF4C4C4C));
        g.drawEllipse(cx - 44.0f, cy - 48.0f, 88.0f, 96.0f, 2.0f);
        g.setColour(juce::Colour(0xFF3C3C3C));
        g.fillEllipse(cx - 14.0f, cy - 15.0f, 28.0f, 30.0f);
    }
    return image;
}

// The cover drawn inside a mask: a lit grille, or its clearer pressed form.
juce::Image speakerCover(bool left, bool clear)
{
    // The size and the outline are those of speaker(), so a cover laid at the same position
    // matches the cabinet's edges.
    auto image = blank(193, 279);
    juce::Graphics g(image);
    const auto box = cabinet(left);
    // The pressed form is brighter and lets more through: its alpha is 0x80 against 0xB0.
    g.setColour(clear ? juce::Colour(0x80FFA900) : juce::Colour(0xB0805000));
    g.fillPath(box);
    g.setColour(clear ? juce::Colour(0x60FFE0A0) : juce::Colour(0x60FFA900));
    // The lines cover every fourth row over the full width, beyond the cabinet's edges as well, so
    // the picture isn't empty outside the outline.
    for (int y = 0; y < 279; y += 4)
        g.drawHorizontalLine(y, 0.0f, 193.0f);
    return image;
}

juce::Image stage()
{
    auto image = blank(770, 415);
    juce::Graphics g(image);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xFF101418), 0.0f, 0.0f, juce::Colour(0xFF2A2A2E), 0.0f, 330.0f,
                                           false));
    // The backdrop takes the upper 330 rows and the band at the bottom the other 85, together the
    // full 415.
    g.fillRect(0, 0, 770, 330);
    // The floor in perspective towards the back of the stage.
    g.setColour(juce::Colour(0xFF34343A));
    juce::Path floor;
    floor.startNewSubPath(0.0f, 330.0f);
    floor.lineTo(130.0f, 230.0f);
    floor.lineTo(640.0f, 230.0f);
    floor.lineTo(770.0f, 330.0f);
    floor.closeSubPath();
    g.fillPath(floor);
    g.setColour(juce::Colour(0xFF45454C));
    // Nine boards split both floor edges into eight equal parts: 510 / 8 = 63.75 at the back and
    // 770 / 8 = 96.25 at the front. The first and last lines therefore lie on the floor's slanted
    // sides.
    for (int i = 0; i <= 8; ++i)
        g.drawLine(130.0f + i * 63.75f, 230.0f, i * 96.25f, 330.0f, 1.0f);
    g.setColour(juce::Colour(0xFF1A1A1A));
    g.fillRect(0, 330, 770, 85);
    return image;
}

// For a picture X the text defines an array k_X, a pointer X and a constant XSize. Names are
// pasted in as they are, so they must be valid C++ identifiers and differ from each other, and
// each block needs at least one byte, since C++ has no empty arrays.
juce::String sourceOf(const std::vector<std::pair<juce::String, juce::MemoryBlock>>& pictures)
{
    juce::String text;
    text << "// Written by the artwork generator.\n#include \"gui/isolation/QXRPictures.h\"\n\nnamespace\n{\n";
    for (const auto& [name, bytes] : pictures)
    {
        text << "const unsigned char k_" << name << "[] = {";
        // Twenty values to a line. The cast through unsigned char keeps high bytes positive: a
        // PNG's first byte, 0x89, is written as 137 and not as -119, which the braces of an
        // unsigned char array would reject.
        for (size_t i = 0; i < bytes.getSize(); ++i)
            text << (i % 20 == 0 ? "\n    " : " ") << static_cast<int>(static_cast<unsigned char>(bytes[i])) << ",";
        text << "\n};\n";
    }
    text << "} // namespace\n\nnamespace QXRPictures\n{\n";
    // The sizes can use sizeof because the arrays stand complete in the same source. A const at
    // namespace scope is private to its file unless declared extern earlier, so the linkage of
    // these names depends on the header included at the top of the text.
    for (const auto& [name, bytes] : pictures)
        text << "const char* const " << name << " = reinterpret_cast<const char*>(k_" << name << ");\nconst int " << name
             << "Size = static_cast<int>(sizeof k_" << name << ");\n";
    text << "} // namespace QXRPictures\n";
    return text;
}
} // namespace

// Two of these names contain a hyphen, so they can't be handed to qxrPictureSource(), which turns
// names into identifiers.
std::vector<std::pair<juce::String, juce::Image>> qxrBundlePictures()
{
    return {
        { "qxr_000_BackgroundImage", stage() },
        { "SpeakerCover_L", speakerCover(true, false) },
        { "SpeakerCover_L-Clear", speakerCover(true, true) },
        { "SpeakerCover_R", speakerCover(false, false) },
        { "SpeakerCover_R-Clear", speakerCover(false, true) },
    };
}

// Every name here becomes a C++ identifier in the generated source, so renaming one also renames
// the constant that the program uses.
std::vector<std::pair<juce::String, juce::Image>> qxrCompiledPictures()
{
    std::vector<std::pair<juce::String, juce::Image>> pictures = {
        { "qxr_006_sliderBall_png", sliderBall() },
        { "qxr_008_buttonSelect_png", selectMarker() },
        { "qxr_001_speackerL_png", speaker(true) },
        { "qxr_002_speackerR_png", speaker(false) },
        { "qxr_019_expertBackground_png", panelBackground(true) },
        { "qxr_014_easyBackground_png", panelBackground(false) },
        { "qxr_006_buttonReduceExtract_on_png", reduceExtract(true) },
        { "qxr_006_buttonReduceExtract_off_png", reduceExtract(false) },
        { "qxr_005_buttonLandR_on_png", landR(true) },
        { "qxr_005_buttonLandR_off_png", landR(false) },
        { "qxr_buttonArea_on_png", areaStrip(true) },
        { "qxr_buttonArea_off_png", areaStrip(false) },
        { "button_on_png", instrumentStrip(true) },
        { "button_off_png", instrumentStrip(false) },
    };
    // Indexed by instrument type, like the captions; entry 5, "Hard", is the one captioned
    // "Backing METAL".
    static const char* const figures[9] = { "qxrguitarSoloClassic",   "qxrguitarSoloModern",   "qxrguitarSoloMetal",
                                            "qxrguitarBackingClassic", "qxrguitarBackingModern", "qxrguitarBackingHard",
                                            "qxracousticGuitar",      "qxrbass",               "qxrvocal" };
    // Adds a muted and a spotlit picture per type, 18 on top of the 14 above.
    for (int type = 0; type < 9; ++type)
    {
        pictures.emplace_back(juce::String(figures[type]) + "_png", figure(type, false));
        pictures.emplace_back(juce::String(figures[type]) + "_selected_png", figure(type, true));
    }
    return pictures;
}

// Encodes each picture as PNG, which keeps the pixels and their transparency unchanged, and passes
// the bytes on in the order given, so the same list gives the same order of definitions.
juce::String qxrPictureSource(const std::vector<std::pair<juce::String, juce::Image>>& pictures)
{
    std::vector<std::pair<juce::String, juce::MemoryBlock>> encoded;
    for (const auto& [name, picture] : pictures)
    {
        // A new stream for each picture, so that its bytes don't follow those of the one before.
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream(picture, out);
        encoded.emplace_back(name, out.getMemoryBlock());
    }
    return sourceOf(encoded);
}
} // namespace artwork
