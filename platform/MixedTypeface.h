#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <vector>

namespace platform
{
// A face drawn from several. Each character comes from the first of them
// that has a glyph of its own for it: the main face, then the fallbacks in
// order; a character none has is drawn as the main face's box, one that is
// only a joiner or a variation mark as nothing. When a Latin face is given,
// Latin characters come from it first, so that names in Latin letters among
// Japanese text keep the Latin face's shapes and spacing.
//
// The other faces' glyphs are scaled to the main face's em and stand on its
// baseline; ascent, descent and size are the main face's. Widths are taken
// through the same choice as the drawing, so text measures as it draws.
class MixedTypeface : public juce::Typeface
{
public:
    MixedTypeface(juce::Typeface::Ptr main, std::vector<juce::Typeface::Ptr> fallbacks,
                  juce::Typeface::Ptr latin = nullptr);

    // Whether a character is drawn in the Latin face: the Latin letters
    // with their accents, digits and ASCII punctuation.
    static bool isLatin(juce::juce_wchar c) noexcept;

    // The face that draws a character: 0 the main face, then the Latin face
    // when there is one, then the fallbacks.
    int faceFor(juce::juce_wchar c);

    float getAscent() const override;
    float getDescent() const override;
    float getHeightToPointsFactor() const override;
    float getStringWidth(const juce::String& text) override;
    void getGlyphPositions(const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;
    bool getOutlineForGlyph(int glyphNumber, juce::Path& path) override;
    juce::EdgeTable* getEdgeTableForGlyph(int glyphNumber, const juce::AffineTransform& transform,
                                          float fontHeight) override;

private:
    // The glyph numbers of face k start at k times this.
    static constexpr int kFaceGlyphs = 1 << 22;
    // A character drawn as nothing: the last number of the main face's range,
    // above every character code.
    static constexpr int kNoGlyph = kFaceGlyphs - 1;
    static constexpr int kNone = -1;

    struct Member
    {
        explicit Member(juce::Typeface::Ptr f, float s = 1.0f) : face(std::move(f)), scale(s) {}

        juce::Typeface::Ptr face;
        float scale;
        // What the face draws for a character it lacks, read on first need.
        bool boxRead = false;
        juce::Path box;
        float boxWidth = 0.0f;
    };

    bool has(Member& member, juce::juce_wchar c);
    int choose(juce::juce_wchar c);
    // Whether every character of the text is the main face's own.
    bool allInMain(const juce::String& text);

    std::vector<Member> m_members;
    bool m_bLatin = false;
    // The face of each character met so far: the common ones (the alphabets
    // and the kana) in a table read without the lock, as every character of
    // every text drawn is looked up; kUnknown until first met.
    static constexpr juce::juce_wchar kQuick = 0x3100;
    static constexpr std::int8_t kUnknown = -2;
    std::array<std::atomic<std::int8_t>, kQuick> m_quick;
    std::map<juce::juce_wchar, int> m_choice;
    juce::CriticalSection m_lock;
};

// The mixed faces of one look and feel, made on first need and kept as long
// as it: the faces it draws with, each mixed with the faces the font aliases
// give for the characters it lacks, and the Japanese face also with the Latin
// one for its Latin runs. Message thread only, as the look's own lookups.
class MixedFaces
{
public:
    // The mixed face for the face the framework chose for the font; null for
    // a null face.
    juce::Typeface::Ptr of(const juce::Font& font, juce::Typeface::Ptr face);

private:
    std::map<juce::String, juce::Typeface::Ptr> m_faces; // by family and style
};
} // namespace platform
