// The look's sliders, scroll bars, corner resizer, tree-view triangle and
// glass shapes.
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/TUKnob.h"
#include "gui/toolkit/TULookAndFeel.h"

namespace
{
// The outline of a rectangle whose corners are rounded where asked.
void createRoundedPath(juce::Path& p, float x, float y, float w, float h, float cornerSize, bool curveTopLeft,
                       bool curveTopRight, bool curveBottomLeft, bool curveBottomRight)
{
    // The corner arcs are cut from circles of diameter c2, so each starts and ends cornerSize away
    // from the corner. JUCE measures arc angles clockwise from twelve o'clock, hence 1.5 pi to 2
    // pi runs from the left side up to the top.
    const float c2 = 2.0f * cornerSize;
    const float pi = juce::MathConstants<float>::pi;
    if (curveTopLeft)
    {
        // The outline runs clockwise from the top left, and addArc joins itself to the current
        // point. A square corner is a plain point instead. Changing the order of the four blocks
        // would make the outline cross itself.
        p.startNewSubPath(x, y + cornerSize);
        p.addArc(x, y, c2, c2, 1.5f * pi, 2.0f * pi);
    }
    else
        p.startNewSubPath(x, y);
    if (curveTopRight)
    {
        p.lineTo(x + w - cornerSize, y);
        p.addArc(x + w - c2, y, c2, c2, 0.0f, 0.5f * pi);
    }
    else
        p.lineTo(x + w, y);
    // The bottom right comes before the bottom left here, although the parameters name them the
    // other way round, because the path is travelling clockwise.
    if (curveBottomRight)
    {
        p.lineTo(x + w, y + h - cornerSize);
        p.addArc(x + w - c2, y + h - c2, c2, c2, 0.5f * pi, pi);
    }
    else
        p.lineTo(x + w, y + h);
    if (curveBottomLeft)
    {
        p.lineTo(x + cornerSize, y + h);
        p.addArc(x, y + h - c2, c2, c2, pi, 1.5f * pi);
    }
    else
        p.lineTo(x, y + h);
    p.closeSubPath();
}

// Builds a ring section, not a full wedge: the last argument leaves an inner hole of 0.6 of the
// radius. With r = 20 the hole has radius 12 and the visible band is 8 wide. Angles are in
// radians, clockwise from the top.
juce::Path segment(float cx, float cy, float r, float from, float to)
{
    juce::Path p;
    p.addPieSegment(cx - r, cy - r, 2.0f * r, 2.0f * r, from, to, 0.6f);
    return p;
}

// Gives null for a slider that is not a CTUKnob, so callers must test the result before asking for
// knob options.
const CTUKnob* knobOf(const juce::Slider& slider)
{
    return dynamic_cast<const CTUKnob*>(&slider);
}
} // namespace

// Half the thumb's size in pixels, capped at 7 and by half of the shorter side. A 200 x 20 slider
// gives 7, a 200 x 10 one gives 5. drawLinearSlider takes both the rail thickness and the thumb
// diameter from it.
int CTULookAndFeel::getSliderThumbRadius(juce::Slider& slider)
{
    return juce::jmin(slider.getWidth() / 2, slider.getHeight() / 2, 7);
}

// The label is handed over as a raw pointer and the slider that asked for it takes ownership. The
// TextEditor colours are set on the label because a JUCE label passes its explicit colours to the
// editor it opens for typing.
juce::Label* CTULookAndFeel::createSliderTextBox(juce::Slider&)
{
    auto* label = new juce::Label("n", {});
    label->setFont(FontManager::sliderTextBox());
    label->setJustificationType(juce::Justification::centred);
    label->setColour(juce::Label::textColourId, Tumbra::TextColour);
    label->setColour(juce::TextEditor::textColourId, juce::Colours::black);
    label->setColour(juce::TextEditor::highlightedTextColourId, juce::Colours::black);
    label->setColour(juce::TextEditor::highlightColourId, juce::Colour(0xCFC59B0A));
    label->setColour(juce::TextEditor::outlineColourId, juce::Colours::black);
    label->setColour(juce::TextEditor::backgroundColourId, juce::Colours::white);
    label->setColour(juce::TextEditor::focusedOutlineColourId, juce::Colour(0xFFC59B0A));
    return label;
}

// Draws the whole travel as a background ring, then the value as a second ring section on top.
// position is the 0 to 1 share of the travel, not a pixel.
void CTULookAndFeel::drawRotarySlider(juce::Graphics& g, int x, int y, int w, int h, float position,
                                      float startAngle, float endAngle, juce::Slider& slider)
{
    // Integer halves less a margin of 2. The shorter side must be at least 26 for anything to
    // appear: 26 gives r = 11, while 25 gives 10 and draws nothing.
    const int r = juce::jmin(w / 2, h / 2) - 2;
    if (r <= 10)
        return;
    const float radius = (float) r;
    const float cx = (float) x + 0.5f * (float) w;
    const float cy = (float) y + 0.5f * (float) h;

    g.setColour(slider.findColour(juce::Slider::backgroundColourId));
    g.fillPath(segment(cx, cy, radius, startAngle, endAngle));

    // With a travel from 1.2 pi to 2.8 pi, a position of 0.25 gives 1.2 pi + 0.25 * 1.6 pi = 1.6
    // pi.
    const float angle = startAngle + position * (endAngle - startAngle);
    // withAlpha replaces the alpha of the chosen colour instead of scaling it, so a translucent
    // fill colour still comes out at 1.0 or 0.5.
    const auto fill = slider.findColour(juce::Slider::rotarySliderFillColourId)
                          .withAlpha(slider.isEnabled() ? 1.0f : 0.5f);
    const auto* knob = knobOf(slider);
    // A centre-origin knob grows its ring from the middle of the travel towards the value, and a
    // small mark at the top stays even when there is no ring. This branch returns early, so the
    // drag hint below is for the other knobs.
    if (knob != nullptr && knob->isCentreOrigin())
    {
        g.setColour(fill);
        g.fillRect(0.5f * (float) w - 0.7f, 2.0f, 2.0f, 5.0f);
        const float middle = startAngle + 0.5f * (endAngle - startAngle);
        // The smaller angle has to come first as the value may lie on either side. For a travel
        // from 1.2 pi to 2.8 pi the middle is 2 pi, so a value at 1.6 pi fills 1.6 pi to 2 pi. At
        // the exact middle the empty segment is skipped.
        if (angle != middle)
            g.fillPath(segment(cx, cy, radius, juce::jmin(middle, angle), juce::jmax(middle, angle)));
        return;
    }
    // While the button is held, a faint line runs from just right of the centre to the right edge.
    // It is drawn before the value ring, so the ring covers it where they meet.
    if (knob != nullptr && knob->isDragHint() && (slider.isMouseOverOrDragging())
        && slider.isMouseButtonDown())
    {
        g.setColour(fill.withAlpha(0.25f));
        g.drawLine(cx + 8.0f, cy - 0.5f, (float) w - 2.0f, cy - 1.0f, 2.0f);
    }
    g.setColour(fill);
    if (angle != startAngle)
        g.fillPath(segment(cx, cy, radius, startAngle, angle));
}

// Handles the bar style by itself and returns; the other styles share a rail and then get one, two
// or three thumbs. Here position, minPosition and maxPosition are pixel coordinates along the
// slider's axis, unlike the share that drawRotarySlider receives.
void CTULookAndFeel::drawLinearSlider(juce::Graphics& g, int x, int y, int w, int h, float position,
                                      float minPosition, float maxPosition, juce::Slider::SliderStyle style,
                                      juce::Slider& slider)
{
    g.fillAll(slider.findColour(juce::Slider::backgroundColourId));
    const bool enabled = slider.isEnabled();
    // A disabled slider reports neither hot nor pressed, so it does not light up under the mouse.
    const bool hot = enabled && slider.isMouseOverOrDragging();
    const bool pressed = enabled && slider.isMouseButtonDown();

    if (style == juce::Slider::LinearBar)
    {
        auto base = slider.findColour(juce::Slider::thumbColourId);
        base = base.withMultipliedSaturation(enabled ? 1.0f : 0.5f).withMultipliedAlpha(0.9f);
        if (hot || pressed)
            base = base.contrasting(0.2f);
        // The bar reaches from x to position, and its four flat sides keep the corners square.
        // Near the minimum the width falls to 1.1 times the stroke or less, 0.99 pixels when
        // enabled, and drawShinyButtonShape draws nothing.
        drawShinyButtonShape(g, (float) x, (float) y, position - (float) x, (float) h, 0.0f, base,
                             enabled ? 0.9f : 0.3f, true, true, true, true);
        return;
    }

    // The thumb radius also serves as the rail thickness, which makes the rail half as thick as
    // the thumb. A radius of 7 gives a 7 pixel rail under a 14 pixel thumb.
    const float t = (float) getSliderThumbRadius(slider);
    const auto track = slider.findColour(juce::Slider::trackColourId);
    // The stronger black overlay goes to the top or left edge of the rail, the weaker one to the
    // opposite edge, so the rail looks sunken. Disabling the slider flattens the effect.
    const auto c1 = track.overlaidWith(juce::Colours::black.withAlpha(enabled ? 0.65f : 0.23f));
    const auto c2 = track.overlaidWith(juce::Colours::black.withAlpha(0.08f));
    juce::Path rail;
    if (slider.isHorizontal())
    {
        const float iy = (float) y + 0.5f * (float) h - 0.5f * t;
        g.setGradientFill(juce::ColourGradient(c1, 0.0f, iy, c2, 0.0f, iy + t - 2.0f, false));
        // The rail overshoots the travel by half its thickness at both ends, so a thumb at an end
        // position still has rail behind it. With y = 0, h = 20 and t = 7 it lies between 6.5 and
        // 13.5 vertically.
        rail.addRoundedRectangle((float) x - 0.5f * t, iy, (float) w + t, t, 5.0f);
    }
    else
    {
        const float ix = (float) x + 0.5f * (float) w - 0.5f * t;
        g.setGradientFill(juce::ColourGradient(c1, ix, 0.0f, c2, ix + t, 0.0f, false));
        rail.addRoundedRectangle(ix, (float) y - 0.5f * t, t, (float) h + t, 5.0f);
    }
    g.fillPath(rail);
    g.setColour(juce::Colours::black.withAlpha(0.6f));
    g.strokePath(rail, juce::PathStrokeType(0.35f));

    // Keyboard focus shows as stronger saturation. The false argument asks about the slider
    // itself, so focus in a child such as its text box does not count.
    auto thumb = slider.findColour(juce::Slider::thumbColourId)
                     .withMultipliedSaturation(slider.hasKeyboardFocus(false) && enabled ? 1.3f : 0.9f);
    if (pressed)
        thumb = thumb.contrasting(0.2f);
    else if (hot)
        thumb = thumb.contrasting(0.1f);
    const float outline = enabled ? 0.8f : 0.3f;
    const float d = 2.0f * t;
    const float fx = (float) x;
    const float fy = (float) y;
    const float fw = (float) w;
    const float fh = (float) h;

    // Single-value styles get one pointer centred on position. Both pass direction 2, a half turn,
    // so the tip faces down. Other styles fall through to the tests below.
    switch (style)
    {
    case juce::Slider::LinearHorizontal:
        drawGlassPointer(g, position - t, fy + 0.5f * fh - t, d, thumb, outline, 2);
        break;
    case juce::Slider::LinearVertical:
        drawGlassPointer(g, fx + 0.5f * fw - t, position - t, d, thumb, outline, 2);
        break;
    default:
        break;
    }
    // In the three-value styles the sphere marks the current value. It is drawn before the
    // pointers for minimum and maximum, which therefore lie on top where they overlap.
    if (style == juce::Slider::ThreeValueVertical)
        drawGlassSphere(g, fx + 0.5f * fw - t, position - t, d, thumb, outline);
    else if (style == juce::Slider::ThreeValueHorizontal)
        drawGlassSphere(g, position - t, fy + 0.5f * fh - t, d, thumb, outline);

    // The minimum pointer sits left of the centre line facing right, the maximum pointer right of
    // it facing left, so their tips meet at the centre. The clamps keep them inside a narrow
    // slider: with fx = 0, fw = 20 and d = 14 the left edges become 0 instead of -4 and 6 instead
    // of 10.
    if (style == juce::Slider::TwoValueVertical || style == juce::Slider::ThreeValueVertical)
    {
        const float s = juce::jmin(t, 0.4f * fw);
        drawGlassPointer(g, juce::jmax(0.0f, fx + 0.5f * fw - d), minPosition - t, d, thumb, outline, 1);
        drawGlassPointer(g, juce::jmin(fx + fw - d, fx + 0.5f * fw), maxPosition - s, d, thumb, outline, 3);
    }
    else if (style == juce::Slider::TwoValueHorizontal || style == juce::Slider::ThreeValueHorizontal)
    {
        const float s = juce::jmin(t, 0.4f * fh);
        // The horizontal pair works the same way, turned: the minimum lies above the centre line
        // with its tip down, the maximum below with its tip up.
        drawGlassPointer(g, minPosition - s, juce::jmax(0.0f, fy + 0.5f * fh - d), d, thumb, outline, 2);
        drawGlassPointer(g, maxPosition - t, juce::jmin(fy + fh - d, fy + 0.5f * fh), d, thumb, outline, 4);
    }
}

void CTULookAndFeel::drawShinyButtonShape(juce::Graphics& g, float x, float y, float w, float h,
                                          float maxCornerSize, const juce::Colour& base, float strokeWidth,
                                          bool flatOnLeft, bool flatOnRight, bool flatOnTop, bool flatOnBottom)
{
    // A shape hardly larger than its own stroke would be all outline, and a zero or negative size
    // gives no usable path, so both are dropped here.
    if (w <= 1.1f * strokeWidth || h <= 1.1f * strokeWidth)
        return;
    // Limiting the radius to half of either side keeps neighbouring arcs from overlapping.
    const float c = juce::jmin(maxCornerSize, w * 0.5f, h * 0.5f);
    juce::Path outline;
    // A corner is rounded when neither of the two sides that meet there is flat. With flatOnLeft
    // alone, both left corners are square and both right ones are round.
    createRoundedPath(outline, x, y, w, h, c, !(flatOnLeft || flatOnTop), !(flatOnTop || flatOnRight),
                      !(flatOnLeft || flatOnBottom), !(flatOnRight || flatOnBottom));
    juce::ColourGradient gradient(base, 0.0f, y, base.overlaidWith(juce::Colours::blue.withAlpha(0.03f)), 0.0f,
                                  y + h, false);
    // Two stops almost on top of each other make a sharp edge across the middle, which reads as a
    // gloss reflection. At a height of 20 the tint jumps from white to blue between 10 and 10.2
    // pixels.
    gradient.addColour(0.5, base.overlaidWith(juce::Colours::white.withAlpha(0.2f)));
    gradient.addColour(0.51, base.overlaidWith(juce::Colours::blue.withAlpha(0.07f)));
    g.setGradientFill(gradient);
    g.fillPath(outline);
    g.setColour(juce::Colours::black.withAlpha(0.5f));
    g.strokePath(outline, juce::PathStrokeType(strokeWidth));
}

// Draws a house-shaped thumb in the d by d box at x, y. direction counts clockwise quarter turns
// from a tip that faces up: 1 is right, 2 down, 3 left, and 4 is a full turn back to up.
void CTULookAndFeel::drawGlassPointer(juce::Graphics& g, float x, float y, float d, const juce::Colour& colour,
                                      float outlineThickness, int direction)
{
    if (d <= outlineThickness)
        return;
    juce::Path p;
    p.startNewSubPath(x + d * 0.5f, y);
    p.lineTo(x + d, y + d * 0.5f);
    p.lineTo(x + d, y + d);
    p.lineTo(x, y + d);
    p.lineTo(x, y + d * 0.5f);
    p.closeSubPath();
    // Turning about the centre of the box keeps the shape inside that box. The gradients below are
    // set up afterwards in unturned coordinates, so the light comes from above whichever way the
    // pointer faces.
    p.applyTransform(juce::AffineTransform::rotation((float) direction * juce::MathConstants<float>::halfPi,
                                                     x + d * 0.5f, y + d * 0.5f));
    {
        // Laying the colour over opaque white gives an opaque body even when the thumb colour is
        // translucent. The ends are pale and the full colour sits at 40 percent of the height.
        const auto end = juce::Colours::white.overlaidWith(colour.withMultipliedAlpha(0.3f));
        juce::ColourGradient gradient(end, 0.0f, y, end, 0.0f, y + d, false);
        gradient.addColour(0.4, juce::Colours::white.overlaidWith(colour));
        g.setGradientFill(gradient);
        g.fillPath(p);
    }
    {
        // A radial shade darkens the far corners. Its radius is 0.7 d, so the stop at 0.5 keeps
        // everything within 0.35 d of the centre clear, and the darkest tone falls about where the
        // base corners are, 0.707 d away. A thinner outline also weakens the shade.
        juce::ColourGradient gradient(juce::Colours::transparentBlack, x + d * 0.5f, y + d * 0.5f,
                                      juce::Colours::black.withAlpha(0.5f * outlineThickness * colour.getFloatAlpha()),
                                      x - d * 0.2f, y + d * 0.5f, true);
        gradient.addColour(0.5, juce::Colours::transparentBlack);
        gradient.addColour(0.7, juce::Colours::black.withAlpha(0.09f * outlineThickness));
        g.setGradientFill(gradient);
        g.fillPath(p);
    }
    g.setColour(juce::Colours::black.withAlpha(0.5f * colour.getFloatAlpha()));
    g.strokePath(p, juce::PathStrokeType(outlineThickness));
}

// Layers four coats, and their order matters: the opaque body, the highlight, the rim shade and
// last the outline. The body has to come first because it would cover the rest.
void CTULookAndFeel::drawGlassSphere(juce::Graphics& g, float x, float y, float d, const juce::Colour& colour,
                                     float outlineThickness)
{
    if (d <= outlineThickness)
        return;
    juce::Path p;
    p.addEllipse(x, y, d, d);
    {
        const auto end = juce::Colours::white.overlaidWith(colour.withMultipliedAlpha(0.3f));
        juce::ColourGradient gradient(end, 0.0f, y, end, 0.0f, y + d, false);
        gradient.addColour(0.4, juce::Colours::white.overlaidWith(colour));
        g.setGradientFill(gradient);
        g.fillPath(p);
    }
    // The highlight is an ellipse in the upper part whose white fades out by 0.3 d, above the
    // ellipse's own lower edge at 0.45 d, so no border shows. For d = 14 it is 8.4 wide and 5.6
    // high.
    g.setGradientFill(juce::ColourGradient(juce::Colours::white, 0.0f, y + d * 0.06f, juce::Colours::transparentWhite,
                                           0.0f, y + d * 0.3f, false));
    g.fillEllipse(x + d * 0.2f, y + d * 0.05f, d * 0.6f, d * 0.4f);
    {
        // This radial shade ends exactly at the circle, 0.5 d from the centre. It stays clear up
        // to 0.35 d, so just the rim darkens and the ball looks round.
        juce::ColourGradient gradient(juce::Colours::transparentBlack, x + d * 0.5f, y + d * 0.5f,
                                      juce::Colours::black.withAlpha(0.5f * outlineThickness * colour.getFloatAlpha()),
                                      x, y + d * 0.5f, true);
        gradient.addColour(0.7, juce::Colours::transparentBlack);
        gradient.addColour(0.8, juce::Colours::black.withAlpha(0.1f * outlineThickness));
        g.setGradientFill(gradient);
        g.fillPath(p);
    }
    g.setColour(juce::Colours::black.withAlpha(0.5f * colour.getFloatAlpha()));
    g.drawEllipse(x, y, d, d, outlineThickness);
}

void CTULookAndFeel::drawScrollbar(juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int w, int h,
                                   bool vertical, int thumbStart, int thumbSize, bool, bool)
{
    g.fillAll(bar.findColour(juce::ScrollBar::backgroundColourId));
    // Bars at least 16 thick get one more pixel of space beside the thumb.
    const int gap = juce::jmin(w, h) >= 16 ? 1 : 0;
    const int indent = 3 + gap;
    // Without a thumb the background alone is drawn.
    if (thumbSize <= 0)
        return;
    // Across the bar the thumb is inset by indent on both sides. Along it, the -4 and +8 undo the
    // inset: with indent 4 the thumb covers exactly thumbStart to thumbStart + thumbSize, with
    // indent 3 it reaches one pixel further at both ends.
    const auto thumb = vertical
                           ? juce::Rectangle<int>(x + indent, thumbStart + indent - 4, w - 2 * indent,
                                                  thumbSize - 2 * indent + 8)
                           : juce::Rectangle<int>(thumbStart + indent - 4, y + indent, thumbSize - 2 * indent + 8,
                                                  h - 2 * indent);
    g.setColour(bar.findColour(juce::ScrollBar::thumbColourId));
    g.fillRect(thumb);
    // A second coat on one half: a translucent thumb shows a darker half.
    juce::Graphics::ScopedSaveState state(g);
    // The rectangle starts at the middle and keeps the full width or height. What sticks out past
    // the bar does no harm, as reducing a clip region can only shrink it. The saved state restores
    // the clip on return.
    g.reduceClipRegion(vertical ? juce::Rectangle<int>(x + w / 2, y, w, h) : juce::Rectangle<int>(x, y + h / 2, w, h));
    g.fillRect(thumb);
}

void CTULookAndFeel::drawScrollbarButton(juce::Graphics& g, juce::ScrollBar& bar, int width, int height,
                                         int direction, bool, bool, bool isButtonDown)
{
    const float w = (float) width;
    const float h = (float) height;
    juce::Path p;
    // The corner points are fractions of the button's size, so the arrow scales with it. 0 points
    // up, 1 right, 2 down and other values left.
    switch (direction)
    {
    case 0:
        p.addTriangle(0.5f * w, 0.3f * h, 0.2f * w, 0.8f * h, 0.8f * w, 0.8f * h);
        break;
    case 1:
        p.addTriangle(0.7f * w, 0.5f * h, 0.2f * w, 0.2f * h, 0.2f * w, 0.8f * h);
        break;
    case 2:
        p.addTriangle(0.5f * w, 0.7f * h, 0.2f * w, 0.2f * h, 0.8f * w, 0.2f * h);
        break;
    default:
        p.addTriangle(0.3f * w, 0.5f * h, 0.8f * w, 0.2f * h, 0.8f * w, 0.8f * h);
        break;
    }
    auto colour = bar.findColour(juce::ScrollBar::thumbColourId);
    if (isButtonDown)
        colour = colour.contrasting(0.2f);
    g.setColour(colour);
    g.fillPath(p);
}

void CTULookAndFeel::drawCornerResizer(juce::Graphics& g, int width, int height, bool, bool)
{
    const float w = (float) width;
    const float h = (float) height;
    const float t = 0.075f * juce::jmin(w, h);
    // Four passes, at 0, 0.3, 0.6 and 0.9, draw diagonals that get shorter towards the bottom
    // right corner. For a 16 x 16 area t is 1.2, and the second light line runs from (4.8, 17) to
    // (17, 4.8). The dark line beside it is shifted by t, which gives a grooved look.
    for (float i = 0.0f; i < 1.0f; i += 0.3f)
    {
        g.setColour(juce::Colours::lightgrey);
        g.drawLine(w * i, h + 1.0f, w + 1.0f, h * i, t);
        g.setColour(juce::Colours::darkgrey);
        g.drawLine(w * i + t, h + 1.0f, w + 1.0f, h * i + t, t);
    }
}

void CTULookAndFeel::drawTreeviewPlusMinusBox(juce::Graphics& g, const juce::Rectangle<float>& area, juce::Colour,
                                              bool isOpen, bool)
{
    // Goes to the integer overload below, where isPlus means closed, hence the negation.
    // Coordinates are truncated to whole pixels.
    drawTreeviewPlusMinusBox(g, (int) area.getX(), (int) area.getY(), (int) area.getWidth(),
                             (int) area.getHeight(), !isOpen);
}

void CTULookAndFeel::drawTreeviewPlusMinusBox(juce::Graphics& g, int x, int y, int w, int h, bool isPlus)
{
    // The triangle's circle is at most 14.4 across, 0.9 of 16, however large the row is.
    const float s = 0.9f * (float) juce::jmin(w, h, 16);
    const float half = s * 0.5f;
    const float cx = (float) x + ((float) w - s) * 0.5f + half;
    const float cy = (float) y + ((float) h - s) * 0.5f + half;
    juce::Path p;
    // The three points lie on a circle of radius half around cx, cy, 120 degrees apart; 0.8660254
    // is the sine of 60 degrees. As that point is the triangle's centre, the quarter turn below
    // changes the direction from right to down without moving it.
    p.addTriangle(cx + half, cy, cx - 0.5f * half, cy - 0.8660254f * half, cx - 0.5f * half,
                  cy + 0.8660254f * half);
    if (!isPlus)
        p.applyTransform(juce::AffineTransform::rotation(juce::MathConstants<float>::halfPi, cx, cy));
    g.setColour(juce::Colours::white);
    g.fillPath(p);
}
