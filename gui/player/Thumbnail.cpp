/*
 * Draws a song's waveform for the stretch of time between m_dStartTime and m_dEndTime. setFile()
 * loads the levels and shows the whole song; zooming, scrolling and the explicit setters then move
 * that window, and paint() draws what lies in it. A total length of zero means no song: zoom and
 * wheel leave the window alone, and paint() stops after the background and optional hint.
 */
#include "gui/player/Thumbnail.h"

#include "gui/toolkit/FontManager.h"
#include "media/SongAudioFormat.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Tumbra
{
namespace
{
bool isRegularFile(const juce::File& file)
{
    std::error_code error;
    // The overload with an error code returns false for a missing or unreadable path instead of
    // throwing.
    return std::filesystem::is_regular_file(file.getFullPathName().toStdString(), error);
}

// The file as the level cache knows it: by its name, its size and its
// modification time, so that a song written anew under the same name is
// read again instead of shown as it was.
class SongFileSource : public juce::FileInputSource
{
public:
    // The size is taken once, so the hash part it adds stays the same for the life of this source.
    explicit SongFileSource(const juce::File& song) : juce::FileInputSource(song, true), m_size(song.getSize()) {}
    // The framework's hash holds the name and the time; the size joins them.
    juce::int64 hashCode() const override { return juce::FileInputSource::hashCode() * 31 + m_size; }

private:
    juce::int64 m_size;
};
} // namespace

Thumbnail::Thumbnail()
{
    // The players' own readers, for every kind of song.
    m_formatManager.registerFormat(new SongAudioFormat(), true);
    m_thumbnail.addChangeListener(this);
}

Thumbnail::~Thumbnail()
{
    m_thumbnail.removeChangeListener(this);
}

void Thumbnail::setFile(const juce::File& file)
{
    // The thumbnail takes ownership of the new source.
    if (isRegularFile(file))
        m_thumbnail.setSource(new SongFileSource(file));
    else
        m_thumbnail.clear();
    m_dStartTime = 0.0;
    // Read after the source is set or cleared; with no song both ends are 0.
    m_dEndTime = m_thumbnail.getTotalLength();
}

void Thumbnail::clear()
{
    m_thumbnail.clear();
}

void Thumbnail::setZoomFactor(double factor)
{
    const double f = juce::jlimit(0.0, 1.0, factor);
    m_dZoomFactor = f;
    const double length = m_thumbnail.getTotalLength();
    if (length <= 0.0)
        return;
    // Eases the zoom, fast at first and slower near 1; dividing by 1.05 keeps g below 1, so some
    // of the song stays visible. For 210 seconds from the start, a factor of 0 shows all 210, 0.5
    // shows 60 and 1 shows 10.
    const double g = (2.0 * f - f * f) / 1.05;
    const double span = std::max(0.001, (1.0 - g) * (length - m_dStartTime));
    m_dEndTime = m_dStartTime + span;
    repaint();
}

void Thumbnail::setStartTime(double seconds)
{
    // The end moves first because the span needs the old start: 10 to 30 with a new start of 40
    // becomes 40 to 60.
    m_dEndTime = seconds + (m_dEndTime - m_dStartTime);
    m_dStartTime = seconds;
    repaint();
}

void Thumbnail::setStartEndTime(double start, double end)
{
    m_dStartTime = start;
    m_dEndTime = end;
    repaint();
}

void Thumbnail::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    const double length = m_thumbnail.getTotalLength();
    if (length <= 0.0)
        return;
    const double span = m_dEndTime - m_dStartTime;
    double start = m_dStartTime + (wheel.deltaX + wheel.deltaY) * span / 10.0;
    // Holds the window inside the song without changing its span: with 210 seconds and a span of
    // 60, the start stops at 150.
    start = start < 0.0 ? 0.0 : std::min(start, length - span);
    m_dStartTime = start;
    m_dEndTime = start + span;
    repaint();
}

void Thumbnail::paint(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    g.setGradientFill(juce::ColourGradient(juce::Colours::black.darker(0.4f), 0.0f, 0.0f,
                                           juce::Colour(0xFF202020u), 0.0f, static_cast<float>(h), false));
    g.fillAll();

    if (m_thumbnail.getTotalLength() <= 0.0)
    {
        g.setColour(juce::Colours::white.withAlpha(0.4f));
        if (m_bDropHint)
        {
            g.setFont(FontManager::preferredFont1(23.0f));
            g.drawFittedText("Drag Song Here", 0, 0, w, h, juce::Justification::centred, 2);
        }
        return;
    }

    const int quarter = h / 4;
    juce::Colour top = juce::Colours::grey.darker(0.4f);
    juce::Colour bottom = juce::Colours::white;
    // A colour value of 0 stands for none chosen and keeps the grey to white gradient.
    if (m_waveformColour.getARGB() != 0)
    {
        top = m_waveformColour.darker(0.4f).darker(0.4f).darker(0.4f);
        bottom = m_waveformColour;
    }
    g.setGradientFill(juce::ColourGradient(top, 0.0f, static_cast<float>(quarter), bottom, 0.0f,
                                           static_cast<float>(h - quarter), false));
    // Only the second channel: a mono song shows no waveform.
    m_thumbnail.drawChannel(g, getLocalBounds().reduced(2), m_dStartTime, m_dEndTime, 1, 1.0f);

    const float right = static_cast<float>(w);
    const float middle = static_cast<float>(h / 2);
    g.setColour(juce::Colours::black.withAlpha(0.1f));
    // Drawn after the waveform so that the centre line, dark with a light one below it, stays
    // visible across it.
    g.drawLine(0.0f, middle, right, middle);
    g.setColour(juce::Colours::white.withAlpha(0.1f));
    g.drawLine(0.0f, middle + 1.0f, right, middle + 1.0f);
    g.drawLine(0.0f, static_cast<float>(h), right, static_cast<float>(h));
}
} // namespace Tumbra
