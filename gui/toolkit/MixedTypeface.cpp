/*
 * Lays out text in two faces by cutting it into runs that each belong to one face and joining
 * their glyphs on one line of offsets. The glyph numbers carry the choice of face from the layout
 * to the outline lookup: from kLatinGlyphs on they are the Latin face's. Both steps apply the same
 * scale to Latin glyphs, so spacing and shapes stay in step.
 */
#include "gui/toolkit/MixedTypeface.h"

MixedTypeface::MixedTypeface(juce::Typeface::Ptr face, juce::Typeface::Ptr latin)
    : juce::Typeface(face->getName(), face->getStyle()),
      m_face(std::move(face)),
      m_latin(std::move(latin)),
      // Outlines come at a height of 1; the em is the height times the
      // points factor, so this brings the Latin em to the other face's.
      m_fLatinScale(m_face->getHeightToPointsFactor() / m_latin->getHeightToPointsFactor())
{
}

bool MixedTypeface::isLatin(juce::juce_wchar c) noexcept
{
    // é (0x00E9) and ế (0x1EBF) pass, あ (0x3042) does not. A space passes too, so one between
    // Japanese words forms a Latin run of its own.
    return c < 0x0250 || (c >= 0x1E00 && c < 0x1F00);
}

float MixedTypeface::getAscent() const
{
    return m_face->getAscent();
}

float MixedTypeface::getDescent() const
{
    return m_face->getDescent();
}

float MixedTypeface::getHeightToPointsFactor() const
{
    return m_face->getHeightToPointsFactor();
}

float MixedTypeface::getStringWidth(const juce::String& text)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    getGlyphPositions(text, glyphs, offsets);
    return offsets.isEmpty() ? 0.0f : offsets.getLast();
}

void MixedTypeface::getGlyphPositions(const juce::String& text, juce::Array<int>& glyphs,
                                      juce::Array<float>& xOffsets)
{
    // The leading 0 makes one offset more than there are glyphs; the last one is the total width.
    xOffsets.add(0.0f);
    float x = 0.0f;
    auto p = text.getCharPointer();
    while (!p.isEmpty())
    {
        // One run of characters of one face.
        const bool latin = isLatin(*p);
        auto end = p;
        while (!end.isEmpty() && isLatin(*end) == latin)
            ++end;
        const juce::String run(p, end);
        p = end;

        auto& face = latin ? *m_latin : *m_face;
        const float scale = latin ? m_fLatinScale : 1.0f;
        const int shift = latin ? kLatinGlyphs : 0;
        juce::Array<int> runGlyphs;
        juce::Array<float> runOffsets;
        face.getGlyphPositions(run, runGlyphs, runOffsets);
        for (int i = 0; i < runGlyphs.size(); ++i)
        {
            glyphs.add(runGlyphs[i] + shift);
            // The run's own leading 0 is skipped, being the end of the run before. With x at 30, a
            // scale of 0.9 and run offsets 0, 10, 20, this adds 39 and 48.
            xOffsets.add(x + runOffsets[i + 1] * scale);
        }
        if (!runOffsets.isEmpty())
            x += runOffsets.getLast() * scale;
    }
}

bool MixedTypeface::getOutlineForGlyph(int glyphNumber, juce::Path& path)
{
    if (glyphNumber < kLatinGlyphs)
        return m_face->getOutlineForGlyph(glyphNumber, path);
    if (!m_latin->getOutlineForGlyph(glyphNumber - kLatinGlyphs, path))
        return false;
    path.applyTransform(juce::AffineTransform::scale(m_fLatinScale));
    return true;
}
