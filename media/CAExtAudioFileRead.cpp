/*
 * Decodes MP3, AAC and Apple Lossless files through the platform's decoder into integer or float
 * planes, and gathers their texts, picture and lyrics. OpenPostProc checks the format, sets the
 * decoder's output and fills in length, bit rates and, if asked for, the metadata. The metadata
 * steps run in order of precedence and open the file again by m_sPath, which must therefore stay
 * set while the file is open. Callers see positions relative to m_llStartSample, the start of the
 * range that ExtractData chooses. Pictures and lyrics are not kept: only their sizes are, and the
 * bytes are read anew on each request.
 */
#include "media/CAExtAudioFileRead.h"

#include "app/core/PcmUtil.h"
#include "foundation/TextUtil.h"
#include "media/ExtAudioFile.h"
#include "media/ID3v1.h"
#include "media/ID3v2Read.h"
#include "media/ItunesMP4MetadataRead.h"
#include "media/TarnbyFileUtil.h"

#include <algorithm>
#include <cstring>
#include <memory>

using platform::codec::AudioFileDecoder;
using platform::codec::StreamFormat;

// GetFormatUniqueID hands out these pointers themselves, so a caller never frees one.
const char* const CAExtAudioFileRead::m_sMp3ID = "MP3";
const char* const CAExtAudioFileRead::m_sAacID = "AAC";
const char* const CAExtAudioFileRead::m_sAppleLosslessID = "ALAC";
const char* const CAExtAudioFileRead::m_sNoID = "";

namespace
{
// Serves as the size of both the byte and the wide buffer, since Latin-1 turns each byte into one
// character.
constexpr unsigned kID3v1TextSize = 32;
} // namespace

CAExtAudioFileRead::CAExtAudioFileRead(bool readMetadata) : m_bReadMetadata(readMetadata) {}

CAExtAudioFileRead::~CAExtAudioFileRead()
{
    if (m_pFile != nullptr)
        CloseFile();
}

// Null when no file is open or the open one is of another type, so callers test the result. The
// decoder is borrowed from m_pFile and must not be used after CloseFile.
AudioFileDecoder* CAExtAudioFileRead::Decoder() const
{
    auto* file = dynamic_cast<CExtAudioFile*>(m_pFile);
    return file != nullptr ? file->GetDecoder() : nullptr;
}

int CAExtAudioFileRead::OpenFile(const wchar_t* path)
{
    if (m_pFile != nullptr)
        CloseFile();
    // Stored before the file is opened, because the metadata steps find the file by this path.
    m_sPath = path != nullptr ? path : L"";
    CExtAudioFile::Factory factory(path);
    const int result = setFactory(factory);
    // A failed open leaves nothing behind: path, tag and format are all cleared.
    if (result != 0)
        CloseFile();
    return result;
}

// Path and tag are left alone, since OpenPostProc calls this when the path is already set and
// still needed. The picture flag has to fall back to false, or ReadAttachedPicture would look only
// in the ID3v2 tag of the next file.
void CAExtAudioFileRead::ResetState()
{
    m_Format = {};
    m_llTotalFrames = m_llTotalSamples = m_llStartSample = m_llEndSample = 0;
    m_uiStatedBitRate = m_uiAverageBitRate = 0;
    m_uiPictureSize = m_uiLyricsSize = 0;
    m_bPictureFromID3v2 = false;
    m_bReadError = false;
}

void CAExtAudioFileRead::CloseFile()
{
    Close();
    delete m_pFile;
    // Nulled so that neither the destructor nor the next OpenFile closes it a second time.
    m_pFile = nullptr;
    m_MetadataTag.Clear();
    m_sPath.clear();
    ResetState();
}

// Returns 0 on success, 2 when there is no decoder or it refuses the output format, and 3 for a
// format or channel count not handled here.
int CAExtAudioFileRead::OpenPostProc()
{
    ResetState();
    AudioFileDecoder* decoder = Decoder();
    if (decoder == nullptr)
        return 2;
    m_Format = decoder->fileDataFormat();
    m_llTotalFrames = decoder->fileLengthFrames();

    using namespace platform::codec;
    const bool knownFormat = m_Format.formatID == kFormatMp3 || m_Format.formatID == kFormatAac
                             || m_Format.formatID == kFormatAlac;
    // Two channels are the limit because the read methods keep fixed arrays of two plane pointers.
    if (!knownFormat || m_Format.channelsPerFrame < 1 || m_Format.channelsPerFrame > 2)
    {
        Close();
        return 3;
    }
    if (!CreateAudioBuffer())
    {
        Close();
        return 2;
    }
    // The range starts as the whole file. A negative length counts as 0, which also keeps the
    // division below from running.
    m_llTotalSamples = m_llEndSample = std::max(m_llTotalFrames, 0LL);
    m_llStartSample = 0;

    m_uiStatedBitRate = decoder->statedBitRate();
    const unsigned long long bytes = decoder->audioDataByteCount();
    // Bytes times 8 over the duration: 4,000,000 bytes and 11,025,000 frames at 44,100 Hz last 250
    // seconds and give 128,000 bits per second. The product is formed in 64 bits, before the
    // division, so nothing is rounded early.
    if (m_llTotalSamples > 0)
        m_uiAverageBitRate = static_cast<unsigned>(bytes * GetSampleRate() * 8ULL
                                                   / static_cast<unsigned long long>(m_llTotalSamples));

    if (m_bReadMetadata)
    {
        SetupMetaData();
        // Has to follow SetupMetaData: the file's time stands in only when the tags gave no
        // recording date.
        if (!m_MetadataTag.IsRecDateAvailable())
            UseFileTimeStampAsRecDate();
    }
    return 0;
}

bool CAExtAudioFileRead::CreateAudioBuffer()
{
    // Allocates nothing itself; it asks the decoder for integer planes. It needs m_Format filled
    // in and a decoder already known to exist, as OpenPostProc ensures.
    return Decoder()->setClientFormat(platform::codec::integerPlanesFormat(m_Format));
}

const char* CAExtAudioFileRead::GetFormatUniqueID()
{
    using namespace platform::codec;
    switch (m_Format.formatID)
    {
    case kFormatMp3: return m_sMp3ID;
    case kFormatAac: return m_sAacID;
    case kFormatAlac: return m_sAppleLosslessID;
    default: return m_sNoID;
    }
}

void CAExtAudioFileRead::SetupMetaData()
{
    m_MetadataTag.Clear();
    AudioFileDecoder* decoder = Decoder();
    if (decoder == nullptr)
        return;

    const auto& info = decoder->infoDictionary();
    // A missing key gives an empty string, and of duplicate keys the first wins.
    auto lookUp = [&info](const char* key) {
        for (const auto& entry : info)
            if (entry.first == key)
                return entry.second;
        return std::string();
    };
    m_MetadataTag.SetMetadataText(MetadataTag::Title, lookUp("title"), true);
    m_MetadataTag.SetMetadataText(MetadataTag::Artist, lookUp("artist"), true);
    m_MetadataTag.SetMetadataText(MetadataTag::Album, lookUp("album"), true);
    m_MetadataTag.SetMetadataText(MetadataTag::EncodingDevice, lookUp("encoding application"), true);
    m_MetadataTag.SetMetadataText(MetadataTag::Genre, lookUp("genre"), true);
    // These three are set only when the decoder has a text for them, whereas the five above are
    // set even to an empty one.
    const std::pair<const char*, MetadataTag::MetadataText> optional[] = {
        { "composer", MetadataTag::Composer }, { "year", MetadataTag::Year }, { "track number", MetadataTag::TrackNumber }
    };
    for (const auto& [key, field] : optional)
    {
        const std::string text = lookUp(key);
        if (!text.empty())
            m_MetadataTag.SetMetadataText(field, text, true);
    }

    // ID3v1 is consulted only when there is no ID3v2 tag at all, not when one merely lacks some
    // texts.
    std::unique_ptr<CID3v2Read> id3v2(TarnbyFileUtil::CreateID3v2ReadObject(m_sPath.c_str(), 0));
    if (id3v2 != nullptr)
    {
        FillEmptyTextWithID3v2(*id3v2);
        m_MetadataTag.ImportID3v2URLLinkFrames(*id3v2);
        // Without a buffer this asks for the size only. The picture field then names the audio
        // file itself, and the flag sends later ReadAttachedPicture calls back to this tag.
        const unsigned pictureSize = id3v2->ReadImageFrontCover(nullptr, 0);
        if (pictureSize != 0)
        {
            m_MetadataTag.SetMetadataTextW(MetadataTag::PictureFile, m_sPath, false);
            m_uiPictureSize = pictureSize;
            m_bPictureFromID3v2 = true;
        }
    }
    else
        FillEmptyTextWithID3v1();
    id3v2.reset();

    if (m_MetadataTag.GetMetadataTextW(MetadataTag::PictureFile).empty())
    {
        // The flag is still false here, so this tries the decoder's artwork and then the iTunes
        // metadata.
        const unsigned pictureSize = ReadAttachedPicture(nullptr, 0);
        if (pictureSize != 0)
        {
            m_MetadataTag.SetMetadataTextW(MetadataTag::PictureFile, m_sPath, false);
            m_uiPictureSize = pictureSize;
        }
    }
    m_uiLyricsSize = ReadLyrics(nullptr, 0);
    // Comes last, so that it fills only what the other sources left empty.
    ReadItunesTextMetadata();
}

void CAExtAudioFileRead::FillEmptyTextWithID3v2(CID3v2Read& reader)
{
    m_MetadataTag.FillEmptyTextsFromID3v2(reader, true);
}

// False means that no ID3v1 tag could be opened; true does not promise that a text was filled in.
bool CAExtAudioFileRead::FillEmptyTextWithID3v1()
{
    CID3v1FileRead reader;
    if (reader.OpenFile(m_sPath.c_str()) != 0)
        return false;
    using Get = unsigned (CID3v1::*)(char*, unsigned) const;
    const std::pair<MetadataTag::MetadataText, Get> fields[] = {
        { MetadataTag::Album, &CID3v1::GetAlbum },   { MetadataTag::Artist, &CID3v1::GetArtist },
        { MetadataTag::Title, &CID3v1::GetSongTitle }, { MetadataTag::Genre, &CID3v1::GetGenre },
        { MetadataTag::TrackNumber, &CID3v1::GetAlbumTrack },
    };
    for (const auto& [key, get] : fields)
    {
        char bytes[kID3v1TextSize] = {};
        // A field that already has a text is skipped before its getter is even called.
        if (!m_MetadataTag.GetMetadataTextW(key).empty() || (reader.*get)(bytes, kID3v1TextSize) == 0)
            continue;
        // ID3v1 texts are single bytes in no declared code page: read as Latin-1.
        wchar_t text[kID3v1TextSize];
        CTextUtil::Latin1toWChar(bytes, text, kID3v1TextSize, true);
        m_MetadataTag.SetMetadataTextW(key, text, true);
    }
    return true;
}

void CAExtAudioFileRead::ReadItunesTextMetadata()
{
    ItunesMP4MetadataRead reader;
    if (!reader.OpenFile(m_sPath.c_str()))
        return;
    using Get = void (ItunesMP4MetadataRead::*)(std::string*) const;
    const std::pair<MetadataTag::MetadataText, Get> fields[] = {
        { MetadataTag::Title, &ItunesMP4MetadataRead::GetTitle },
        { MetadataTag::Album, &ItunesMP4MetadataRead::GetAlbum },
        { MetadataTag::Artist, &ItunesMP4MetadataRead::GetArtist },
        { MetadataTag::Genre, &ItunesMP4MetadataRead::GetGenre },
        { MetadataTag::Composer, &ItunesMP4MetadataRead::GetComposer },
        { MetadataTag::TrackNumber, &ItunesMP4MetadataRead::GetTrkNum },
        { MetadataTag::Year, &ItunesMP4MetadataRead::GetYear },
        { MetadataTag::DiscNumber, &ItunesMP4MetadataRead::GetDiscNum },
    };
    for (const auto& [key, get] : fields)
    {
        // A fresh string for each field, so that a value the file lacks cannot inherit the text of
        // the field before.
        std::string text;
        (reader.*get)(&text);
        if (m_MetadataTag.GetMetadataTextW(key).empty() && !text.empty())
            m_MetadataTag.SetMetadataText(key, text, true);
    }
    reader.CloseFile();
}

unsigned CAExtAudioFileRead::ReadAttachedPicture(unsigned char* buffer, unsigned size)
{
    if (m_bPictureFromID3v2)
        return ReadAttachedPictureID3v2(buffer, size);
    const unsigned found = ReadAttachedPictureExtAudioFile(buffer, size);
    return found != 0 ? found : ReadAttachedPictureItunesMetadata(buffer, size);
}

unsigned CAExtAudioFileRead::ReadAttachedPictureID3v2(unsigned char* buffer, unsigned size)
{
    // The tag is parsed again on each call, so asking for the size and then for the bytes reads it
    // twice.
    std::unique_ptr<CID3v2Read> reader(TarnbyFileUtil::CreateID3v2ReadObject(m_sPath.c_str(), 0));
    return reader != nullptr ? reader->ReadImageFrontCover(buffer, size) : 0;
}

namespace
{
// The two-call answer: the size without a buffer, the bytes into a buffer
// that holds them, 0 otherwise.
unsigned answerPicture(const std::vector<unsigned char>& picture, unsigned char* buffer, unsigned size)
{
    if (picture.empty())
        return 0;
    if (buffer == nullptr)
        return static_cast<unsigned>(picture.size());
    // Nothing is copied in part: a 4,000-byte buffer for a 5,000-byte picture gets 0, the same
    // answer as no picture.
    if (size < picture.size())
        return 0;
    std::memcpy(buffer, picture.data(), picture.size());
    return static_cast<unsigned>(picture.size());
}
} // namespace

unsigned CAExtAudioFileRead::ReadAttachedPictureExtAudioFile(unsigned char* buffer, unsigned size)
{
    AudioFileDecoder* decoder = Decoder();
    return decoder != nullptr ? answerPicture(decoder->albumArtwork(), buffer, size) : 0;
}

unsigned CAExtAudioFileRead::ReadAttachedPictureItunesMetadata(unsigned char* buffer, unsigned size)
{
    ItunesMP4MetadataRead reader;
    if (!reader.OpenFile(m_sPath.c_str()))
        return 0;
    ItunesMP4MetadataRead::Picture picture;
    reader.GetPicture(picture);
    return answerPicture(picture.data, buffer, size);
}

unsigned CAExtAudioFileRead::ReadLyrics(wchar_t* buffer, unsigned size)
{
    std::unique_ptr<CID3v2Read> id3v2(TarnbyFileUtil::CreateID3v2ReadObject(m_sPath.c_str(), 0));
    if (id3v2 != nullptr)
    {
        // A tag without lyrics does not end the search; the iTunes metadata is asked next.
        const unsigned found = id3v2->ReadLyrics(buffer, size);
        if (found != 0)
            return found;
    }
    ItunesMP4MetadataRead reader;
    if (!reader.OpenFile(m_sPath.c_str()))
        return 0;
    std::string lyrics;
    reader.GetLyrics(&lyrics);
    if (lyrics.empty())
        return 0;
    if (buffer != nullptr)
        CTextUtil::UTF8toWChar(lyrics.data(), static_cast<unsigned>(lyrics.size()), buffer, size);
    // Counts UTF-8 bytes plus a terminator, an upper bound for the wide characters needed: a lone
    // two-byte letter gives 3 where 2 would do.
    return static_cast<unsigned>(lyrics.size()) + 1;
}

void CAExtAudioFileRead::ExtractData(long long start, long long end)
{
    start = std::clamp(start, 0LL, m_llTotalSamples);
    end = std::min(end, m_llTotalSamples);
    // An end at or before the start means up to the end of the file: of 1,000 samples, (200, 100)
    // selects 200 to 1,000 and (0, 0) selects everything.
    if (end <= start)
        end = m_llTotalSamples;
    m_llStartSample = start;
    m_llEndSample = end;
    // Position 0 is now the new start. Without this the decoder would go on from its old place,
    // which may lie outside the range.
    SetCurSamplePosition(0);
}

long long CAExtAudioFileRead::GetCurSamplePosition()
{
    AudioFileDecoder* decoder = Decoder();
    // The decoder counts from the start of the file; a place before the range is reported as 0.
    return decoder != nullptr ? std::max(decoder->tell() - m_llStartSample, 0LL) : 0;
}

long long CAExtAudioFileRead::SetCurSamplePosition(long long position)
{
    AudioFileDecoder* decoder = Decoder();
    // A seek clears the error of an earlier read, even if the seek itself then fails.
    m_bReadError = false;
    // A failed seek returns 0, which a caller cannot tell from a successful seek to 0.
    if (decoder == nullptr || !decoder->seek(position + m_llStartSample))
        return 0;
    return position;
}

// Returns the number of frames decoded, but accounts for all the frames asked for: silence follows
// what was decoded, so a caller may play the block whole.
unsigned CAExtAudioFileRead::ReadAudioData(int** planes, unsigned frames, unsigned offset)
{
    AudioFileDecoder* decoder = Decoder();
    const unsigned short channels = GetNumChannels();
    if (planes == nullptr)
        return 0;
    int* targets[2] = {};
    for (unsigned short c = 0; c < channels && c < 2; ++c)
        targets[c] = planes[c] != nullptr ? planes[c] + offset : nullptr;
    // Keeps the read inside the range: with 300 frames left and 1,024 asked for, 300 are requested
    // and at least 724 become silence. A position past the end counts as nothing left.
    const long long left = std::max(GetNumSamples() - GetCurSamplePosition(), 0LL);
    const auto wanted = static_cast<unsigned>(std::min<long long>(left, frames));
    int count = 0;
    if (decoder != nullptr && wanted > 0)
    {
        count = decoder->read(targets, wanted);
        // An error becomes a count of 0, so that the unsigned arithmetic below silences the whole
        // block; m_bReadError is what tells it from an ordinary end. A plain 0 is no error but
        // moves the end of the range to the current position.
        if (count < 0)
        {
            count = 0;
            m_bReadError = true;
        }
        else if (count == 0)
            // The stream ended before its stated length: what decodes is the length.
            m_llEndSample = m_llStartSample + GetCurSamplePosition();
    }
    CPcmUtil::FillSilence(planes, frames - static_cast<unsigned>(count), channels, offset + static_cast<unsigned>(count));
    return static_cast<unsigned>(count);
}

unsigned CAExtAudioFileRead::ReadAudioData(float** planes, unsigned frames, unsigned offset)
{
    if (planes == nullptr)
        return 0;
    // Decoded as integers beside the float planes, then converted into them;
    // the scratch only grows, so steady reads allocate nothing.
    const unsigned short channels = GetNumChannels();
    int* integers[2] = {};
    for (unsigned short c = 0; c < channels && c < 2; ++c)
    {
        if (m_aIntegerScratch[c].size() < frames)
            m_aIntegerScratch[c].resize(frames);
        // A plane the caller left null stays null here too, so the integer read gets no target for
        // it.
        integers[c] = planes[c] != nullptr ? m_aIntegerScratch[c].data() : nullptr;
    }
    const unsigned count = ReadAudioData(integers, frames, 0);
    // All frames are converted, not just count: the integer read has filled the rest with silence,
    // which must reach the float planes too. The offset applies only here, as the scratch is
    // filled from 0.
    CPcmUtil::SignedIntToFloat(integers, planes, frames, channels, 0, offset);
    return count;
}

unsigned CAExtAudioFileRead::GetSampleRate()
{
    // Before a format is known, 44,100 Hz and, below, two channels are answered, so callers never
    // get a zero.
    return m_Format.sampleRate > 0 ? static_cast<unsigned>(m_Format.sampleRate) : 44100u;
}

unsigned short CAExtAudioFileRead::GetNumChannels()
{
    return static_cast<unsigned short>(m_Format.channelsPerFrame != 0 ? m_Format.channelsPerFrame : 2);
}

unsigned short CAExtAudioFileRead::GetBitsPerSample()
{
    if (m_Format.bitsPerChannel != 0)
        return static_cast<unsigned short>(m_Format.bitsPerChannel);
    // Apple Lossless states its source depth in the format flags rather than in bitsPerChannel:
    // flag 1 gives 16 bits, 3 gives 24, and a value outside the table gives 32.
    if (m_Format.formatID == platform::codec::kFormatAlac)
    {
        static const unsigned short kDepthByFlag[] = { 16, 16, 20, 24, 32 };
        return m_Format.formatFlags < 5 ? kDepthByFlag[m_Format.formatFlags] : 32;
    }
    return 32;
}

bool CAExtAudioFileRead::IsLossless() { return m_Format.formatID == platform::codec::kFormatAlac; }

// A file with no stated rate counts as variable, and GetBitRate then answers with the average
// worked out in OpenPostProc.
bool CAExtAudioFileRead::IsVBR() { return IsLossless() || m_uiStatedBitRate == 0; }

unsigned CAExtAudioFileRead::GetBitRate() { return m_uiStatedBitRate != 0 ? m_uiStatedBitRate : m_uiAverageBitRate; }
