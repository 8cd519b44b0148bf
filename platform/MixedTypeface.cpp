#include "platform/MixedTypeface.h"

#include "platform/FontAliases.h"

namespace
{
// A private-use character of the last plane, which no installed face maps:
// what a face draws for it is what it draws for every character it lacks.
constexpr juce::juce_wchar kUnmapped = 0x10FFFD;

// Marks that only join, separate or select a form of the characters around
// them; where no face has them they draw nothing rather than a box (a kanji
// of a Japanese name may carry the selector of its variant).
bool drawsNothing(juce::juce_wchar c) noexcept
{
    return (c >= 0x200B && c <= 0x200F) || (c >= 0x2060 && c <= 0x2064) || (c >= 0xFE00 && c <= 0xFE0F)
        || c == 0xFEFF || (c >= 0xE0100 && c <= 0xE01EF);
}

// The glyph and advance a face gives a character alone.
float glyphOf(juce::Typeface& face, juce::juce_wchar c, juce::Path& path)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    face.getGlyphPositions(juce::String::charToString(c), glyphs, offsets);
    path.clear();
    if (glyphs.isEmpty())
        return 0.0f;
    face.getOutlineForGlyph(glyphs.getFirst(), path);
    return offsets[1];
}
} // namespace

namespace platform
{
MixedTypeface::MixedTypeface(juce::Typeface::Ptr main, std::vector<juce::Typeface::Ptr> fallbacks,
                             juce::Typeface::Ptr latin)
    : juce::Typeface(main->getName(), main->getStyle())
{
    for (auto& quick : m_quick)
        quick.store(kUnknown, std::memory_order_relaxed);
    m_members.emplace_back(main);
    m_bLatin = latin != nullptr;
    if (m_bLatin)
        fallbacks.insert(fallbacks.begin(), std::move(latin));
    for (auto& face : fallbacks)
        if (face != nullptr)
            // Outlines come at a height of 1; the em is the height times the
            // points factor, so this brings the face's em to the main one's.
            m_members.emplace_back(face, main->getHeightToPointsFactor() / face->getHeightToPointsFactor());
}

bool MixedTypeface::isLatin(juce::juce_wchar c) noexcept
{
    return c < 0x0250 || (c >= 0x1E00 && c < 0x1F00);
}

bool MixedTypeface::has(Member& member, juce::juce_wchar c)
{
    // The framework's faces never report a character missing: they give the
    // face's box glyph under the character's number. A glyph drawn and
    // spaced as the box is taken for the box.
    if (!member.boxRead)
    {
        member.boxWidth = glyphOf(*member.face, kUnmapped, member.box);
        member.boxRead = true;
    }
    juce::Path path;
    const float width = glyphOf(*member.face, c, path);
    return width != member.boxWidth || !(path == member.box);
}

int MixedTypeface::faceFor(juce::juce_wchar c)
{
    if (c >= 0 && c < kQuick)
    {
        auto& quick = m_quick[(size_t) c];
        if (const auto known = quick.load(std::memory_order_relaxed); known != kUnknown)
            return known;
        const juce::ScopedLock lock(m_lock);
        const int chosen = choose(c);
        quick.store((std::int8_t) chosen, std::memory_order_relaxed);
        return chosen;
    }
    const juce::ScopedLock lock(m_lock);
    if (const auto known = m_choice.find(c); known != m_choice.end())
        return known->second;
    const int chosen = choose(c);
    m_choice.emplace(c, chosen);
    return chosen;
}

int MixedTypeface::choose(juce::juce_wchar c)
{
    if (m_bLatin && isLatin(c) && has(m_members[1], c))
        return 1;
    for (int k = 0; k < (int) m_members.size(); ++k)
        if ((k != 1 || !m_bLatin) && has(m_members[(size_t) k], c))
            return k;
    return drawsNothing(c) ? kNone : 0;
}

float MixedTypeface::getAscent() const
{
    return m_members.front().face->getAscent();
}

float MixedTypeface::getDescent() const
{
    return m_members.front().face->getDescent();
}

float MixedTypeface::getHeightToPointsFactor() const
{
    return m_members.front().face->getHeightToPointsFactor();
}

bool MixedTypeface::allInMain(const juce::String& text)
{
    for (auto c = text.getCharPointer(); !c.isEmpty(); ++c)
        if (faceFor(*c) != 0)
            return false;
    return true;
}

float MixedTypeface::getStringWidth(const juce::String& text)
{
    if (allInMain(text))
        return m_members.front().face->getStringWidth(text);
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    getGlyphPositions(text, glyphs, offsets);
    return offsets.getLast();
}

void MixedTypeface::getGlyphPositions(const juce::String& text, juce::Array<int>& glyphs,
                                      juce::Array<float>& xOffsets)
{
    // Most texts are all of the main face: they are laid out whole, as the
    // face alone lays them out.
    if (allInMain(text))
    {
        m_members.front().face->getGlyphPositions(text, glyphs, xOffsets);
        return;
    }

    xOffsets.add(0.0f);
    float x = 0.0f;
    auto p = text.getCharPointer();
    while (!p.isEmpty())
    {
        // One run of characters of one face, so that its kerning holds.
        const int k = faceFor(*p);
        auto end = p;
        while (!end.isEmpty() && faceFor(*end) == k)
            ++end;
        const juce::String run(p, end);
        p = end;

        if (k == kNone)
        {
            for (int i = 0; i < run.length(); ++i)
            {
                glyphs.add(kNoGlyph);
                xOffsets.add(x);
            }
            continue;
        }
        auto& member = m_members[(size_t) k];
        juce::Array<int> runGlyphs;
        juce::Array<float> runOffsets;
        member.face->getGlyphPositions(run, runGlyphs, runOffsets);
        for (int i = 0; i < runGlyphs.size(); ++i)
        {
            glyphs.add(runGlyphs[i] + k * kFaceGlyphs);
            xOffsets.add(x + runOffsets[i + 1] * member.scale);
        }
        if (!runOffsets.isEmpty())
            x += runOffsets.getLast() * member.scale;
    }
}

bool MixedTypeface::getOutlineForGlyph(int glyphNumber, juce::Path& path)
{
    if (glyphNumber == kNoGlyph)
    {
        path.clear();
        return true;
    }
    const auto k = (size_t) (glyphNumber / kFaceGlyphs);
    if (glyphNumber < 0 || k >= m_members.size())
        return false;
    const auto& member = m_members[k];
    if (!member.face->getOutlineForGlyph(glyphNumber % kFaceGlyphs, path))
        return false;
    if (member.scale != 1.0f)
        path.applyTransform(juce::AffineTransform::scale(member.scale));
    return true;
}

juce::EdgeTable* MixedTypeface::getEdgeTableForGlyph(int glyphNumber, const juce::AffineTransform& transform,
                                                     float fontHeight)
{
    // The mix with a Latin face has always been drawn with the framework's
    // vertical hinting over its own outlines; any other glyph is drawn as its
    // face draws it alone, so text a face has itself looks as it did unmixed.
    if (m_bLatin)
        return juce::Typeface::getEdgeTableForGlyph(glyphNumber, transform, fontHeight);
    const auto k = (size_t) (glyphNumber / kFaceGlyphs);
    if (glyphNumber == kNoGlyph || glyphNumber < 0 || k >= m_members.size())
        return nullptr;
    const auto& member = m_members[k];
    return member.face->getEdgeTableForGlyph(glyphNumber % kFaceGlyphs,
                                             juce::AffineTransform::scale(member.scale).followedBy(transform),
                                             fontHeight);
}

juce::Typeface::Ptr MixedFaces::of(const juce::Font& font, juce::Typeface::Ptr face)
{
    if (face == nullptr)
        return face;
    // One mixed face per family and style, kept as long as the look.
    auto& mixed = m_faces[face->getName() + "/" + font.getTypefaceStyle()];
    if (mixed != nullptr)
        return mixed;

    // The fonts do not change while the program runs.
    static const auto installed = juce::Font::findAllTypefaceNames();
    // A face of one of the other families, in the style asked for where the
    // family has it and its regular one otherwise. It is made here, not
    // looked up, since a lookup would come back to this look.
    const auto member = [&](const juce::String& family, const juce::String& style) -> juce::Typeface::Ptr {
        if (!installed.contains(family))
            return nullptr;
        const auto styles = juce::Font::findAllTypefaceStyles(family);
        return juce::Font::getDefaultTypefaceForFont(
            juce::Font(family, font.getHeight(), juce::Font::plain)
                .withTypefaceStyle(styles.contains(style) ? style : juce::String("Regular")));
    };
    std::vector<juce::Typeface::Ptr> fallbacks;
    for (const auto& family : fontFallbackFamilies(face->getName()))
        fallbacks.push_back(member(family, font.getTypefaceStyle()));

    // The Japanese face comes with the Latin one for its Latin runs, in the
    // weight the Japanese run is really drawn in: for a style the Japanese
    // family lacks (the installed one has no bold) the framework draws its
    // regular face, though under the name asked for, and a bold Latin word
    // would stand out among it.
    static const auto japanese = fontFamilyAlias("Hiragino Kaku Gothic ProN");
    juce::Typeface::Ptr latin;
    if (face->getName() == japanese)
    {
        const auto drawnStyle = juce::Font::findAllTypefaceStyles(japanese).contains(font.getTypefaceStyle())
                                  ? font.getTypefaceStyle()
                                  : juce::String("Regular");
        latin = member(fontFamilyAlias("Helvetica"), drawnStyle);
    }
    mixed = new MixedTypeface(face, std::move(fallbacks), latin);
    return mixed;
}
} // namespace platform
