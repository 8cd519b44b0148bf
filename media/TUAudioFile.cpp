/*
 * Finds out what kind of audio a path holds and builds an object that answers its rate, length and
 * tag texts by key. GetFileKind judges by the first 32 bytes and falls back on a reader chosen by
 * extension; TUCreateAudioFileOfKind turns the kind into a class and drops an object that is not
 * valid. MP3, WAVE and AIFF share a base that keeps an audio reader and an optional ID3v2 reader,
 * both set up in the constructors. MP4 songs are parsed once, in the constructor, into plain
 * fields that later questions read.
 */
#include "media/TUAudioFile.h"

#include "media/AiffFileRead.h"
#include "media/AudioFileReadBase.h"
#include "media/CAExtAudioFileRead.h"
#include "media/ID3v1.h"
#include "media/ID3v2Read.h"
#include "media/MetadataTag.h"
#include "media/TarnbyFileUtil.h"
#include "media/WavFileRead.h"

#include <array>
#include <cstring>

#include <sys/stat.h>

namespace
{
// In wide characters: ask hands this size to the tag reader, and RecordText cuts to one less to
// leave room for the terminator.
constexpr int kTextCapacity = 256;

std::wstring widePath(const juce::String& path)
{
    return path.toWideCharPointer();
}

// Only regular files are opened: reading a FIFO or a device named like a
// song would block or never end.
bool isRegularFile(const juce::String& path)
{
    struct stat info {};
    return ::stat(path.toRawUTF8(), &info) == 0 && S_ISREG(info.st_mode);
}

// The reader the file's extension admits, opened, or null.
std::unique_ptr<CAudioFileReadBase> openByExtension(const juce::String& path)
{
    const std::wstring wide = widePath(path);
    return std::unique_ptr<CAudioFileReadBase>(TarnbyFileUtil::CreateAudioFileReadObject(wide.c_str(), true));
}

// The kind of a song the compressed reader plays: "AAC" or "ALAC"; none for
// anything else.
juce::String compressedKind(CAudioFileReadBase* reader)
{
    // A null reader becomes an empty name, which matches neither kind, so callers need not check
    // before passing one.
    const juce::String format(reader != nullptr ? reader->GetFormatUniqueID() : "");
    if (format.equalsIgnoreCase("AAC"))
        return "AAC";
    if (format.equalsIgnoreCase("ALAC"))
        return "ALAC";
    return {};
}

// The cast reads wchar_t as a 32-bit character, so it holds only where wchar_t is four bytes wide,
// as on macOS and Linux. The text must be zero-terminated; the returned string keeps its own copy.
juce::String fromWide(const wchar_t* text)
{
    return juce::String(juce::CharPointer_UTF32(reinterpret_cast<const juce::juce_wchar*>(text)));
}

using ID3Question = unsigned (CID3v2Read::*)(wchar_t*, unsigned);

// Runs one of the CID3v2Read text methods, picked by member pointer, on a tag that may be null.
// The buffer starts zero-filled, so a question that writes nothing gives an empty text; the
// method's return value is not used.
juce::String ask(CID3v2Read* tag, ID3Question question)
{
    if (tag == nullptr)
        return {};
    std::array<wchar_t, kTextCapacity> buffer {};
    (tag->*question)(buffer.data(), kTextCapacity);
    return fromWide(buffer.data());
}

// The MP3, WAVE and AIFF files: a reader whose record answers first, and an
// ID3v2 tag for what the record lacks.
class CTUTaggedAudioFile : public CTUAudioFile
{
public:
    using CTUAudioFile::CTUAudioFile;
    using CTUAudioFile::GetMetaDataAsString;
    ~CTUTaggedAudioFile() override
    {
        m_pID3v2.reset(); // the tag reader goes before the audio reader
        m_pReader.reset();
    }

    // Valid means that a reader opened the file; the ID3v2 tag has no part in it, so an untagged
    // file is valid too.
    bool IsValid() const override { return m_pReader != nullptr; }
    double GetSampleRate() const override { return m_pReader != nullptr ? m_pReader->GetSampleRate() : 0.0; }
    long long GetTotalSampleFrames() const override { return m_pReader != nullptr ? m_pReader->GetNumSamples() : 0; }
    const MetadataTag* GetMetadataTagPtr() const override
    {
        return m_pReader != nullptr ? m_pReader->GetMetadataTagPtr() : nullptr;
    }

    // Time and Kind are answered before the tag gate, so they work for an untagged file as well.
    // After it the key is tried against the record-first table, then the tag-only table, and last
    // against GetOwnMetaData of the derived class. Keys are case-sensitive, and an unknown one
    // gives an empty string.
    juce::String GetMetaDataAsString(const juce::String& key) const override
    {
        if (key == "Time")
            return GetTimeText();
        if (key == "Kind")
            return GetKindAsString();
        if (!AnswersTags())
            return {};
        using T = MetadataTag;
        // Each row pairs a key with its place in the reader's record and the tag question used
        // when that place is empty: a blank record title leads to ReadTitle.
        const std::pair<const char*, std::pair<T::MetadataText, ID3Question>> recordFirst[] = {
            { "Name", { T::Title, &CID3v2Read::ReadTitle } },
            { "Artist", { T::Artist, &CID3v2Read::ReadArtist } },
            { "AlbumArtist", { T::AlbumArtist, &CID3v2Read::ReadAlbumArtist } },
            { "Album", { T::Album, &CID3v2Read::ReadAlbum } },
            { "Composer", { T::Composer, &CID3v2Read::ReadComposer } },
            { "Genre", { T::Genre, &CID3v2Read::ReadGenre } },
            { "Compilation", { T::Compilation, &CID3v2Read::ReadCompilation } },
        };
        for (const auto& [name, sources] : recordFirst)
            if (key == name)
            {
                const juce::String record = RecordText(sources.first);
                return record.isNotEmpty() ? record : ask(m_pID3v2.get(), sources.second);
            }
        const std::pair<const char*, ID3Question> tagOnly[] = {
            { "Grouping", &CID3v2Read::ReadGrouping },
            { "BPM", &CID3v2Read::ReadBPM },
            { "Year", &CID3v2Read::ReadRecYear },
            { "SortName", &CID3v2Read::ReadSortTitle },
            { "SortArtist", &CID3v2Read::ReadSortArtist },
            { "SortAlbumArtist", &CID3v2Read::ReadSortAlbumArtist },
            { "SortAlbum", &CID3v2Read::ReadSortAlbum },
            { "SortComposer", &CID3v2Read::ReadSortComposer },
        };
        for (const auto& [name, question] : tagOnly)
            if (key == name)
                return ask(m_pID3v2.get(), question);
        return GetOwnMetaData(key);
    }

protected:
    // A derived class returns false here to leave every key but Time and Kind empty.
    virtual bool AnswersTags() const { return true; }
    virtual juce::String GetOwnMetaData(const juce::String&) const { return {}; }

    // A missing record and an empty text look alike to the caller, which turns to the tag in both
    // cases.
    juce::String RecordText(MetadataTag::MetadataText key) const
    {
        const auto* record = GetMetadataTagPtr();
        if (record == nullptr)
            return {};
        const std::wstring& text = record->GetMetadataTextW(key);
        return fromWide(text.substr(0, kTextCapacity - 1).c_str());
    }

    // Keeps the reader when it opens the path; the ID3v2 tag at the offset
    // the reader names.
    void Attach(std::unique_ptr<CAudioFileReadBase> reader)
    {
        // OpenFile answers 0 for success. On failure the reader is destroyed with the parameter
        // and m_pReader stays null, which lets CTUPcmAudioFile try its next type.
        const std::wstring path = widePath(GetPath());
        if (reader == nullptr || reader->OpenFile(path.c_str()) != 0)
            return;
        m_pReader = std::move(reader);
    }

    // A negative offset means there is no tag and leaves m_pID3v2 null, which ask accepts.
    void AttachTag(long long offset)
    {
        const std::wstring path = widePath(GetPath());
        if (offset >= 0)
            m_pID3v2.reset(TarnbyFileUtil::CreateID3v2ReadObject(path.c_str(), offset));
    }

    std::unique_ptr<CAudioFileReadBase> m_pReader;
    std::unique_ptr<CID3v2Read> m_pID3v2;
};

class CTUMP3File : public CTUTaggedAudioFile
{
public:
    // The tag is looked for at the start of the file whether or not the audio reader could be
    // attached; without a reader the object is not valid and the factory discards it.
    explicit CTUMP3File(const juce::String& path) : CTUTaggedAudioFile(path)
    {
        const std::wstring wide = widePath(path);
        Attach(std::unique_ptr<CAudioFileReadBase>(
            TarnbyFileUtil::CreateAudioFileWithAttachedPictureReadObject(wide.c_str())));
        AttachTag(0);
    }
    juce::String GetKindAsString() const override { return "MP3"; }

private:
    // Without an ID3v2 tag an MP3 answers no tag key at all, not even from the reader's record.
    bool AnswersTags() const override { return m_pID3v2 != nullptr; }
    juce::String GetOwnMetaData(const juce::String& key) const override
    {
        if (key == "Encoder")
            return ask(m_pID3v2.get(), &CID3v2Read::ReadEncodingDevice);
        // A number may come as "3/12": the part before the slash is the track, 3, and the part
        // after it the total, 12. A plain "3" has no slash, so TrackNumber gives 3 and TotalTracks
        // stays empty.
        const juce::String track = ask(m_pID3v2.get(), &CID3v2Read::ReadTrackNumber);
        const juce::String disc = ask(m_pID3v2.get(), &CID3v2Read::ReadDiscNumber);
        if (key == "TrackNumber")
            return track.upToFirstOccurrenceOf("/", false, false);
        if (key == "TotalTracks")
            return track.fromFirstOccurrenceOf("/", false, false);
        if (key == "DiscNumber")
            return disc.upToFirstOccurrenceOf("/", false, false);
        if (key == "TotalDiscs")
            return disc.fromLastOccurrenceOf("/", false, false);
        return {};
    }
};

// WAVE and AIFF files: the tag lies in the file's ID3 chunk.
template <class... Readers>
class CTUPcmAudioFile : public CTUTaggedAudioFile
{
public:
    // Tries the Readers from left to right and keeps the first that opens the file, so their order
    // in the alias is their priority: for AIFF, CAiffFileRead comes before CAifcSowtFileRead. The
    // kind pointer is stored without copying the text, which must outlive the object.
    CTUPcmAudioFile(const juce::String& path, const char* kind) : CTUTaggedAudioFile(path), m_pKind(kind)
    {
        ((m_pReader == nullptr ? Attach(std::make_unique<Readers>()) : void()), ...);
        if (m_pReader != nullptr)
            AttachTag(ID3v2Start());
    }
    juce::String GetKindAsString() const override { return m_pKind; }

private:
    // The position is asked of the concrete reader type, found by dynamic_cast because m_pReader
    // only knows the base. A result of 0 counts as no tag too, since the RIFF or FORM header
    // stands there.
    long long ID3v2Start() const
    {
        long long start = -1;
        ((start < 0 && dynamic_cast<Readers*>(m_pReader.get()) != nullptr
              ? void(start = dynamic_cast<Readers*>(m_pReader.get())->GetID3v2DataStartPosition())
              : void()),
         ...);
        return start > 0 ? start : -1;
    }

    const char* m_pKind;
};
using CTUWaveFile = CTUPcmAudioFile<CWavFileRead>;
using CTUAIFFFile = CTUPcmAudioFile<CAiffFileRead, CAifcSowtFileRead>;

// The genre names an MP4 "gnre" index counts from one.
const std::array<juce::String, 149>& scan_winamp_genre()
{
    // Built on the first call only, even if several threads arrive together, and kept for the life
    // of the program.
    static const std::array<juce::String, 149> table = [] {
        std::array<juce::String, 149> names;
        // kGenreCount must not exceed 149, the size of the table. This copy comes first because
        // the lines below write over single places of it.
        for (int i = 0; i < CID3v1::kGenreCount; ++i)
            names[static_cast<std::size_t>(i)] = CID3v1::sm_ID3v1GenreList[i];
        names[81] = "Folk/Rock";
        names[82] = "National folk";
        names[84] = "Fast-fusion";
        names[117] = "Powder Ballad";
        names[123] = "A Capella";
        const char* const extended[] = { "Goa",
                                         "Drum & Bass",
                                         "Club-House",
                                         "Hardcore Techno",
                                         "Terror",
                                         "Indie",
                                         "BritPop",
                                         "Afro-Punk",
                                         "Polsk Punk",
                                         "Beat",
                                         "Christian Gangsta Rap",
                                         "Heavy Metal",
                                         "Black Metal",
                                         "Crossover",
                                         "Contemporary Christian",
                                         "Christian Rock",
                                         "Merengue",
                                         "Salsa",
                                         "Thrash Metal",
                                         "Anime",
                                         "JPop",
                                         "SynthPop" };
        // The 22 names fill places 126 to 147, right up to the last place, 148, which stands for
        // an unknown genre.
        for (std::size_t i = 0; i < std::size(extended); ++i)
            names[126 + i] = extended[i];
        names[148] = "Unknown";
        return names;
    }();
    return table;
}

// Most significant byte first, as MP4 stores its numbers: 00 00 02 58 gives 600. Each byte is made
// unsigned before the shift, since a promoted int shifted by 24 could run into the sign bit.
unsigned readBig32(const unsigned char* p)
{
    return (unsigned(p[0]) << 24) | (unsigned(p[1]) << 16) | (unsigned(p[2]) << 8) | unsigned(p[3]);
}

// The bytes AC 44 give 44100.
unsigned readBig16(const unsigned char* p)
{
    return (unsigned(p[0]) << 8) | unsigned(p[1]);
}

// An MP4 song of AAC or Apple Lossless ("AAC", "ALAC"), read from its
// atoms directly; a song without them (a bare AAC stream) takes its rate and
// length from the reader that plays it.
class CTUAACFile : public CTUAudioFile
{
public:
    CTUAACFile(const juce::String& path, const char* kind)
        : CTUAudioFile(path), m_pKind(kind), m_stream(juce::File(path))
    {
        // A file that cannot be opened leaves m_bValid false; one that opens becomes valid in
        // Parse, whatever atoms it holds.
        if (!m_stream.openedOk())
            return;
        // Must be set before Parse, because DrillToAtom and GetTags use the file size as their
        // bound.
        m_llFileSize = m_stream.getTotalLength();
        Parse();
        // The playing reader is opened only when the atoms gave no rate or no length.
        if (m_uiSampleRate == 0 || GetTotalSampleFrames() == 0)
            if (auto reader = openByExtension(path))
            {
                m_uiSampleRate = reader->GetSampleRate();
                m_llReaderFrames = reader->GetNumSamples();
            }
    }

    using CTUAudioFile::GetMetaDataAsString;
    bool IsValid() const override { return m_bValid; }
    juce::String GetKindAsString() const override { return m_pKind; }
    double GetSampleRate() const override { return m_uiSampleRate; }

    // A count from the playing reader wins over the movie's duration. Otherwise a duration of 6000
    // at a scale of 600 and a rate of 44100 gives 6000 * 44100 / 600 = 441000 frames; multiplying
    // first keeps the integer division from losing part seconds.
    long long GetTotalSampleFrames() const override
    {
        if (m_llReaderFrames > 0)
            return m_llReaderFrames;
        // The movie's duration counts in its own time scale, which is seldom
        // the sample rate (600 or 1000 in most files): convert it to frames.
        if (m_llDuration != 0)
            return m_uiTimeScale > 0 && m_uiSampleRate > 0
                       ? m_llDuration * static_cast<long long>(m_uiSampleRate) / m_uiTimeScale
                       : m_llDuration;
        const long long product = m_llMilliseconds * static_cast<long long>(m_uiSampleRate);
        return m_llMilliseconds > 0 && m_uiSampleRate > 0 && product >= 1000 ? product / 1000 : 0;
    }

    juce::String GetMetaDataAsString(const juce::String& key) const override
    {
        // Rebuilt from the parsed fields on each call. A number the file lacks comes back as "0",
        // whereas a missing text or an unknown key gives an empty string.
        const std::pair<const char*, juce::String> texts[] = {
            { "Time", GetTimeText() },
            { "Kind", m_pKind },
            { "Path", GetPath() },
            { "Name", m_sTitle },
            { "Artist", m_sArtist },
            { "AlbumArtist", m_sAlbumArtist },
            { "Album", m_sAlbum },
            { "Composer", m_sComposer },
            { "Genre", m_sGenre },
            { "Compilation", m_bCompilation ? "1" : "0" },
            { "Grouping", m_sGrouping },
            { "BPM", juce::String(m_usTempo) },
            { "Comment", m_sComment },
            { "BitRate", juce::String(m_uiBitRate) },
            { "Year", juce::String(m_iYear) },
            { "TrackNumber", juce::String(m_iTrack) },
            { "TotalTracks", juce::String(m_iTotalTracks) },
            { "DiscNumber", juce::String(m_iDisc) },
            { "TotalDiscs", juce::String(m_iTotalDiscs) },
        };
        for (const auto& [name, value] : texts)
            if (key == name)
                return value;
        return {};
    }

    // The position of the header of the atom at the end of the path
    // ("moov:udta:meta:ilst"), its size in size; -1 when it is not there.
    long long DrillToAtom(const juce::String& path, unsigned& size)
    {
        // Each search starts at the top of the file, so it does not depend on earlier ones, but it
        // moves m_stream; code that reads afterwards has to seek, as ReadAt does.
        m_stream.setPosition(0);
        if (path.length() < 4)
            return -1;
        // For "moov:mvhd" the outer loop runs twice: over the top-level atoms until moov, then
        // from the start of moov's content until mvhd. On a match the stream stands just behind
        // the 8-byte header, where the content begins.
        juce::StringArray elements;
        elements.addTokens(path, ":", {});
        long long header = -1;
        for (int e = 0; e < elements.size(); ++e)
        {
            long long skipped = 0;
            for (;;)
            {
                unsigned char atom[8];
                header = m_stream.getPosition();
                if (m_stream.read(atom, 8) != 8)
                    return -1;
                const unsigned atomSize = readBig32(atom);
                // A size includes the 8-byte header, so a smaller one cannot be stepped over;
                // stopping here guarantees that the loop moves forward.
                if (atomSize < 8)
                    return -1;
                const juce::String type(reinterpret_cast<const char*>(atom + 4), 4);
                if (type.equalsIgnoreCase(elements[e]))
                {
                    size = atomSize;
                    break;
                }
                // Counts the bytes stepped over for this element; once they reach the file size,
                // nothing can follow.
                skipped += atomSize;
                if (skipped >= m_llFileSize || !m_stream.setPosition(header + atomSize))
                    return -1;
            }
            if (e + 1 < elements.size())
            {
                const juce::String type = elements[e].toLowerCase();
                // These containers hold fields of their own between header and children: 4 bytes
                // in meta, 8 in stsd, 28 in an audio sample entry. The last element of the path is
                // not entered, so nothing is skipped for it.
                const int extra = type == "meta" ? 4 : type == "stsd" ? 8 : type == "mp4a" || type == "alac" ? 28 : 0;
                m_stream.setPosition(m_stream.getPosition() + extra);
            }
        }
        return header;
    }

private:
    bool ReadAt(long long position, unsigned char* buffer, int bytes)
    {
        return m_stream.setPosition(position) && m_stream.read(buffer, bytes) == bytes;
    }

    void Parse()
    {
        unsigned size = 0;
        unsigned char bytes[40] {};
        // Passes over the 8-byte atom header and 12 more bytes to reach the time scale, with the
        // duration right behind it.
        if (const long long mvhd = DrillToAtom("moov:mvhd", size); mvhd >= 0 && ReadAt(mvhd + 8 + 12, bytes, 8))
        {
            m_uiTimeScale = readBig32(bytes);
            m_llDuration = readBig32(bytes + 4);
            if (m_uiTimeScale > 0)
            {
                // Remove the common factors of ten first so that the product
                // stays small.
                long long scale = m_uiTimeScale, thousand = 1000;
                // A scale of 44100 shrinks to 441 while thousand drops to 10, so a duration of
                // 441000 gives 441000 * 10 / 441 = 10000 ms.
                while (thousand > 1 && scale % 10 == 0)
                {
                    scale /= 10;
                    thousand /= 10;
                }
                m_llMilliseconds = m_llDuration * thousand / scale;
            }
        }
        // The rate sits at the same place in every audio sample entry.
        for (const char* entry : { "moov:trak:mdia:minf:stbl:stsd:mp4a", "moov:trak:mdia:minf:stbl:stsd:alac" })
            if (const long long sample = DrillToAtom(entry, size);
                m_uiSampleRate == 0 && sample >= 0 && ReadAt(sample + 32, bytes, 2))
                m_uiSampleRate = readBig16(bytes);
        // Bytes per second divided by 128 are kilobits of 1024 bits: 3840000 bytes over 240500 ms
        // count as 240 whole seconds and give 3840000 / 30720 = 125. Below one second the whole
        // seconds would be 0 and the division impossible, hence the fixed value.
        if (m_llMilliseconds >= 1)
            if (DrillToAtom("mdat", size) >= 0)
                m_uiBitRate = m_llMilliseconds < 1000
                                  ? 128u
                                  : static_cast<unsigned>(size / ((m_llMilliseconds / 1000) * 128));
        // However early GetTags returns, the file still becomes valid; the tags read up to then
        // are kept.
        GetTags();
        m_bValid = true;
    }

    static juce::String utf8(const std::vector<unsigned char>& rest)
    {
        // The text starts behind 16 bytes of inner header and ends at the first zero or at the end
        // of the buffer. The buffer must be longer than 16 bytes, which GetTags ensures.
        const char* start = reinterpret_cast<const char*>(rest.data() + 16);
        return juce::String::fromUTF8(start, static_cast<int>(strnlen(start, rest.size() - 16)));
    }

    void GetTags()
    {
        unsigned listSize = 0;
        const long long list = DrillToAtom("moov:udta:meta:ilst", listSize);
        if (list < 0 || listSize < 1)
            return;
        // The first item follows the list's own 8-byte header. The end is cut to the file size, so
        // a list that claims more than a shortened file holds does not lead past it.
        long long position = list + 8;
        const long long end = juce::jmin(list + static_cast<long long>(listSize), m_llFileSize);
        while (position + 8 <= end)
        {
            unsigned char header[8];
            if (!ReadAt(position, header, 8))
                return;
            const unsigned size = readBig32(header);
            // An item larger than what is left of the file could only be
            // read short, which ends the list: never allocate for it.
            if (size < 8 || position + size > m_llFileSize)
                return;
            // At least 22 bytes, because trkn and disk read up to value + 5, which is byte 21,
            // even from a tiny item. The one extra byte stays zero and ends a text that fills its
            // item.
            std::vector<unsigned char> rest(juce::jmax<std::size_t>(22, size - 8 + 1), 0);
            if (m_stream.read(rest.data(), static_cast<int>(size - 8)) != static_cast<int>(size - 8))
                return;
            const std::string type(reinterpret_cast<const char*>(header + 4), 4);
            const unsigned char* value = rest.data() + 16;
            // Some names are split after \xa9 because a hex escape takes in every hex digit that
            // follows: the A of ART or the a of alb would become part of it.
            const std::pair<const char*, juce::String*> texts[] = {
                { "\xa9nam", &m_sTitle },   { "\xa9" "ART", &m_sArtist },  { "aART", &m_sAlbumArtist },
                { "\xa9" "alb", &m_sAlbum }, { "\xa9" "cmt", &m_sComment }, { "\xa9wrt", &m_sComposer },
                { "\xa9grp", &m_sGrouping }, { "\xa9gen", &m_sTextGenre },
            };
            // Types are compared byte for byte, case included, and a repeated item overwrites the
            // earlier text.
            for (const auto& [name, field] : texts)
                if (type == name)
                    *field = utf8(rest);
            if (type == "tmpo")
                m_usTempo = static_cast<unsigned short>(readBig16(value));
            else if (type == "trkn")
            {
                // Value bytes 00 00 00 03 00 0C mean track 3 of 12; the first two are passed over.
                m_iTrack = static_cast<int>(readBig16(value + 2));
                m_iTotalTracks = static_cast<int>(readBig16(value + 4));
            }
            else if (type == "disk")
            {
                m_iDisc = static_cast<int>(readBig16(value + 2));
                m_iTotalDiscs = static_cast<int>(readBig16(value + 4));
            }
            else if (type == "\xa9" "day")
                m_iYear = utf8(rest).getIntValue();
            else if (type == "gnre")
            {
                // Only the low byte counts, taken as signed: 127 gives place 126, "Goa", while 0
                // and the bytes from 128 up, which turn negative, give place 148, "Unknown". The
                // index therefore stays inside the table.
                const int n = static_cast<signed char>(value[1]);
                m_sGenre = scan_winamp_genre()[n < 1 ? 148u : static_cast<std::size_t>(n - 1)];
            }
            else if (type == "cpil")
                m_bCompilation = value[0] != 0;
            // Steps by the declared size, so an item of an unknown type is simply passed over.
            position += size;
        }
    }

    const char* m_pKind;
    juce::FileInputStream m_stream;
    long long m_llFileSize = 0;
    bool m_bValid = false;
    // Set only when the constructor had to ask the playing reader; 0 leaves the length to the
    // movie's duration.
    long long m_llReaderFrames = 0;
    juce::String m_sTitle, m_sArtist, m_sAlbumArtist, m_sAlbum, m_sGenre, m_sComment, m_sComposer, m_sGrouping,
        m_sTextGenre;
    // The year is the leading number of its text, so "2004-05-01" gives 2004. In all of these 0
    // also stands for a missing item.
    int m_iYear = 0, m_iTrack = 0, m_iTotalTracks = 0, m_iDisc = 0, m_iTotalDiscs = 0;
    unsigned short m_usTempo = 0;
    bool m_bCompilation = false;
    // In whole hertz, from the two bytes 32 bytes into the sample entry. The first entry that
    // yields a rate wins, with mp4a asked before alac.
    unsigned m_uiSampleRate = 0;
    unsigned m_uiTimeScale = 0;
    // Counted in units of m_uiTimeScale, not in frames.
    long long m_llDuration = 0;
    long long m_llMilliseconds = 0;
    unsigned m_uiBitRate = 0;
};
} // namespace

double CTUAudioFile::GetTotalTimeAsSecond() const
{
    // An unknown rate of 0 gives 0 seconds instead of a division by zero; 441000 frames at 44100
    // give 10.
    const double rate = GetSampleRate();
    return rate > 0.0 ? static_cast<double>(GetTotalSampleFrames()) / rate : 0.0;
}

juce::String CTUAudioFile::GetTimeText() const
{
    // Seconds as a decimal number, not split into minutes.
    return juce::String(GetTotalTimeAsSecond());
}

juce::String CTUAudioFile::GetFileKind(const juce::String& path)
{
    unsigned char head[32];
    if (!isRegularFile(path))
        return {};
    {
        // A file shorter than 32 bytes has no kind. The block closes this stream before a reader
        // opens the same file below.
        juce::FileInputStream stream { juce::File(path) };
        if (!stream.openedOk() || stream.read(head, 32) != 32)
            return {};
    }
    auto is = [&head](int offset, const char* text) { return std::memcmp(head + offset, text, std::strlen(text)) == 0; };
    // A leading ID3v2 tag settles on MP3 without a look at what follows it, so this test comes
    // before the others.
    if (is(0, "ID3"))
        return "MP3";
    // An MP4 of any brand ("M4A ", "mp42", the "isom" of most tools): the
    // reader that plays it names what it holds.
    if (is(4, "ftyp"))
        return compressedKind(openByExtension(path).get());
    // The signature contains no zero byte, so strlen covers all eight. TUCreateAudioFileOfKind has
    // no class for this kind and returns null for it.
    if (is(0, "\x30\x26\xb2\x75\x8e\x66\xcf\x11"))
        return "WMA";
    if (is(0, "FORM") && is(8, "AIFF"))
        return "AIFF";
    if (is(0, "RIFF") && is(8, "WAVE"))
        return "WAVE";
    // An MPEG-1 Layer III frame with no tag before it, with or without a checksum. Other frame
    // headers, such as MPEG-2's 0xf3, are left to the extension below.
    if (head[0] == 0xff && (head[1] == 0xfa || head[1] == 0xfb))
        return "MP3";
    // An AIFC file also gets here, as its header says FORM and AIFC. The reader's name is mapped
    // to the kinds used in this file, such as WAV to WAVE.
    if (auto reader = openByExtension(path))
    {
        const juce::String format(reader->GetFormatUniqueID());
        if (format.equalsIgnoreCase("MP3"))
            return "MP3";
        if (format.equalsIgnoreCase("WAV"))
            return "WAVE";
        if (format.equalsIgnoreCase("AIFF"))
            return "AIFF";
        return compressedKind(reader.get());
    }
    return {};
}

std::unique_ptr<CTUAudioFile> TUCreateAudioFile(const juce::String& path)
{
    return TUCreateAudioFileOfKind(path, CTUAudioFile::GetFileKind(path));
}

std::unique_ptr<CTUAudioFile> TUCreateAudioFileOfKind(const juce::String& path, const juce::String& kind)
{
    std::unique_ptr<CTUAudioFile> file;
    // Repeated here because a caller may pass a kind of its own without going through GetFileKind.
    if (!isRegularFile(path))
        return file;
    // The constructors get string literals, never the characters of kind, because the objects keep
    // the bare pointer. A kind that matches no branch, the empty one included, leaves file null.
    if (kind == "MP3")
        file = std::make_unique<CTUMP3File>(path);
    else if (kind == "AAC" || kind == "ALAC")
        file = std::make_unique<CTUAACFile>(path, kind == "AAC" ? "AAC" : "ALAC");
    else if (kind == "WAVE")
        file = std::make_unique<CTUWaveFile>(path, "WAVE");
    else if (kind == "AIFF")
        file = std::make_unique<CTUAIFFFile>(path, "AIFF");
    // Callers thus get either a usable object or null and need not ask IsValid themselves.
    if (file != nullptr && !file->IsValid())
        file.reset();
    return file;
}
