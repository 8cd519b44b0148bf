#pragma once

#include <juce_graphics/juce_graphics.h>

// A face that draws Latin text in a Latin face and the rest in another, so
// that names in Latin letters among Japanese text keep the Latin face's
// shapes and spacing. The Latin glyphs are scaled to the other face's em and
// stand on its baseline; ascent, descent and size are the other face's.
class MixedTypeface : public juce::Typeface
{
public:
    MixedTypeface(juce::Typeface::Ptr face, juce::Typeface::Ptr latin);

    // Whether a character is drawn in the Latin face: the Latin letters
    // with their accents, digits and ASCII punctuation.
    static bool isLatin(juce::juce_wchar c) noexcept;

    float getAscent() const override;
    float getDescent() const override;
    float getHeightToPointsFactor() const override;
    float getStringWidth(const juce::String& text) override;
    void getGlyphPositions(const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;
    bool getOutlineForGlyph(int glyphNumber, juce::Path& path) override;

private:
    // Glyph numbers from this on are the Latin face's, shifted.
    static constexpr int kLatinGlyphs = 1 << 22;

    juce::Typeface::Ptr m_face;
    juce::Typeface::Ptr m_latin;
    float m_fLatinScale;
};
