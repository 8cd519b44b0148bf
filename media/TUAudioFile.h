#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class MetadataTag;

// What the music library asks of a song file: its kind, judged by its
// content, and its tags and length as texts under the library's attribute
// names. One object answers one series of questions; these classes never
// write tags.
class CTUAudioFile
{
public:
    explicit CTUAudioFile(const juce::String& path) : m_sPath(path) {}
    virtual ~CTUAudioFile() = default;
    CTUAudioFile(const CTUAudioFile&) = delete;
    CTUAudioFile& operator=(const CTUAudioFile&) = delete;

    virtual bool IsValid() const = 0;
    virtual bool Save(const juce::String& path)
    {
        juce::ignoreUnused(path);
        return false;
    }
    virtual juce::String GetKindAsString() const = 0;
    virtual juce::String GetMetaDataAsString(int key) const
    {
        juce::ignoreUnused(key);
        return {};
    }
    // The answer for a library attribute name; empty when unknown or absent.
    virtual juce::String GetMetaDataAsString(const juce::String& key) const
    {
        juce::ignoreUnused(key);
        return {};
    }
    virtual double GetSampleRate() const { return 0.0; }
    virtual long long GetTotalSampleFrames() const { return 0; }
    virtual const MetadataTag* GetMetadataTagPtr() const { return nullptr; }

    // "MP3", "AAC", "WMA", "AIFF", "WAVE", or empty when the content shows no
    // song this program reads.
    static juce::String GetFileKind(const juce::String& path);
    double GetTotalTimeAsSecond() const;
    const juce::String& GetPath() const noexcept { return m_sPath; }

protected:
    // "Time" as the frames over the rate, in the framework's number text.
    juce::String GetTimeText() const;

private:
    const juce::String m_sPath;
};

// The song file object of the file's kind, or null (no kind, "WMA", or a file
// its class cannot read). The caller owns it.
std::unique_ptr<CTUAudioFile> TUCreateAudioFile(const juce::String& path);

// The song file object of a kind already known ("MP3", "AAC", "WAVE",
// "AIFF"), without sniffing the content again; null for another kind or a
// file its class cannot read.
std::unique_ptr<CTUAudioFile> TUCreateAudioFileOfKind(const juce::String& path, const juce::String& kind);
