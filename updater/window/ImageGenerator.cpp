// Draws the updater window's skin images into a folder, each in the size its
// name gives: button caps and 1-pixel middles for two heights, the tick-box
// sprite, the alert background and the logo.
//
//   tumbra_updater_image_generator <output folder>

#include <juce_graphics/juce_graphics.h>

#include <iostream>

namespace
{
struct Shade
{
    juce::uint32 top, bottom, border;
};

// Back plates are a dark recessed frame; faces are the raised button in
// three states.
constexpr Shade kBack = { 0xFF2A2A2A, 0xFF4A4A4A, 0xFF1E1E1E };
constexpr Shade kNormal = { 0xFF9A9A9A, 0xFF6E6E6E, 0xFF5A5A5A };
constexpr Shade kMouseOver = { 0xFFB4B4B4, 0xFF828282, 0xFF646464 };
constexpr Shade kMouseDown = { 0xFF5E5E5E, 0xFF7E7E7E, 0xFF4A4A4A };

bool save(const juce::Image& image, const juce::File& folder, const juce::String& name)
{
    const auto file = folder.getChildFile(name + ".png");
    file.deleteFile();
    juce::FileOutputStream out(file);
    if (out.openedOk() && juce::PNGImageFormat().writeImageToStream(image, out))
        return true;
    std::cerr << "cannot write " << file.getFullPathName() << "\n";
    return false;
}

juce::Image slice(const juce::Image& source, int x, int width)
{
    juce::Image part(juce::Image::ARGB, width, source.getHeight(), true);
    juce::Graphics g(part);
    g.drawImageAt(source, -x, 0);
    return part;
}

// One button strip of the given height, cut into its left cap, 1-pixel
// middle and right cap ("Button_L<state>_<w>x<h>" and so on).
bool drawStrip(const juce::File& folder, const juce::String& state, const Shade& shade, int leftWidth,
               int rightWidth, int height)
{
    const int width = leftWidth + 1 + rightWidth;
    juce::Image strip(juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g(strip);
        // The corners fit inside the caps, so the middle column is flat.
        const juce::Rectangle<float> body(0.5f, 0.5f, static_cast<float>(width) - 1.0f, static_cast<float>(height) - 1.0f);
        const float corner = juce::jmin(4.0f, static_cast<float>(juce::jmin(leftWidth, rightWidth)) - 1.0f);
        g.setGradientFill(juce::ColourGradient(juce::Colour(shade.top), 0.0f, 0.0f, juce::Colour(shade.bottom), 0.0f,
                                               static_cast<float>(height), false));
        g.fillRoundedRectangle(body, corner);
        g.setColour(juce::Colour(shade.border));
        g.drawRoundedRectangle(body, corner, 1.0f);
    }
    const auto size = "x" + juce::String(height);
    return save(slice(strip, 0, leftWidth), folder, "Button_L" + state + "_" + juce::String(leftWidth) + size)
        && save(slice(strip, leftWidth, 1), folder, "Button_M" + state + "_1" + size)
        && save(slice(strip, leftWidth + 1, rightWidth), folder,
                "Button_R" + state + "_" + juce::String(rightWidth) + size);
}

// Three columns (normal, mouse over, pressed) by two rows (off, on) of an
// 18-pixel box; the tick itself is drawn by the look and feel.
juce::Image toggleSprite()
{
    constexpr int cell = 18;
    juce::Image sprite(juce::Image::ARGB, cell * 3, cell * 2, true);
    juce::Graphics g(sprite);
    const juce::uint32 fills[3] = { 0xFFF4F4F4, 0xFFFFFFFF, 0xFFD6D6D6 };
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
        {
            const auto box = juce::Rectangle<float>(static_cast<float>(column * cell), static_cast<float>(row * cell),
                                                    cell, cell)
                                 .reduced(2.5f);
            auto fill = juce::Colour(fills[column]);
            if (row == 1)
                fill = fill.interpolatedWith(juce::Colour(0xFFFFAC00), 0.25f);
            g.setColour(fill);
            g.fillRoundedRectangle(box, 2.5f);
            g.setColour(juce::Colour(0xFF505050));
            g.drawRoundedRectangle(box, 2.5f, 1.0f);
        }
    return sprite;
}

juce::Image alertBackground()
{
    juce::Image image(juce::Image::ARGB, 64, 64, false);
    juce::Graphics g(image);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xFF505050), 0.0f, 0.0f, juce::Colour(0xFF2E2E2E), 0.0f,
                                           64.0f, false));
    g.fillAll();
    return image;
}

// An amber badge with a dark "N", on transparency.
juce::Image logo()
{
    juce::Image image(juce::Image::ARGB, 96, 64, true);
    juce::Graphics g(image);
    const juce::Rectangle<float> badge(4.0f, 4.0f, 56.0f, 56.0f);
    g.setColour(juce::Colour(0xFFFFAC00));
    g.fillRoundedRectangle(badge, 10.0f);
    juce::Path letter;
    letter.startNewSubPath(18.0f, 48.0f);
    letter.lineTo(18.0f, 16.0f);
    letter.lineTo(46.0f, 48.0f);
    letter.lineTo(46.0f, 16.0f);
    g.setColour(juce::Colour(0xFF3C3C3C));
    g.strokePath(letter, juce::PathStrokeType(7.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::square));
    // Three strings running off to the right.
    g.setColour(juce::Colour(0xFFCCCCCC));
    for (int i = 0; i < 3; ++i)
        g.fillRect(64.0f, 22.0f + 10.0f * static_cast<float>(i), 28.0f, 2.0f);
    return image;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " <output folder>\n";
        return 2;
    }
    const juce::File folder(juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]));
    if (!folder.createDirectory())
        return 1;

    bool ok = save(alertBackground(), folder, "Background") && save(toggleSprite(), folder, "ToggleButton")
        && save(logo(), folder, "NorbLogoMini");
    ok = ok && drawStrip(folder, "Back", kBack, 6, 7, 20) && drawStrip(folder, "Back", kBack, 6, 6, 28);
    const std::pair<const char*, Shade> faces[] = {
        { "Normal", kNormal }, { "MouseOver", kMouseOver }, { "MouseDown", kMouseDown }
    };
    for (const auto& [state, shade] : faces)
        ok = ok && drawStrip(folder, state, shade, 7, 5, 17) && drawStrip(folder, state, shade, 6, 5, 25);
    return ok ? 0 : 1;
}
