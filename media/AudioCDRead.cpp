/*
 * Delivers the audio tracks of a CD as one run of stereo samples. Opening picks a disc,
 * LayOutAudioPart finds the span of its audio tracks, and ReadAudioData copies out of the block in
 * m_aiSector, refilling it from m_pCD. Block positions count from the start of the current range,
 * which ExtractData sets; a change of range or position must also empty the block, or samples from
 * the old place would be delivered. One reader matches a full disc name and adds CD-Text, track
 * markers and a disc id; the other takes a name prefix or index and can select single tracks.
 */
#include "media/AudioCDRead.h"

#include "app/core/PcmUtil.h"
#include "foundation/TextUtil.h"
#include "media/CdTextInfoRead.h"
#include "media/PcmDataWindow.h"
#include "platform/cd/CdDrive.h"
#include "platform/text/MiscUtil.h"

#include <algorithm>

const char* const CAudioCDRead::m_sAudioCdID = "CD";
const char* const CTUAudioCDRead::m_sAudioCdID = "CDDA";

namespace
{
constexpr unsigned kTextCapacity = 1024;
}

CAudioCDReadBase::CAudioCDReadBase() = default;
CAudioCDReadBase::~CAudioCDReadBase() = default;

unsigned long long CAudioCDReadBase::ReadData(int count)
{
    return m_pFile != nullptr ? m_pFile->ReadDataLittleEndian(count) : 0;
}

unsigned long long CAudioCDReadBase::GetSectorReadCount() const { return m_pCD ? m_pCD->getReadCount() : 0; }

// With length and index both 0, the next ReadAudioData finds nothing to copy and fetches a new
// block.
void CAudioCDReadBase::ResetBlock()
{
    for (auto& channel : m_aiSector)
        std::fill(std::begin(channel), std::end(channel), 0);
    m_uiBlockLength = m_uiBlockIndex = 0;
}

void CAudioCDReadBase::CloseDisc()
{
    m_pCD.reset();
    m_llDiscStart = m_llDiscEnd = m_llRangeStart = m_llRangeEnd = m_llBlockStart = 0;
    m_iFirstAudioTrack = m_iLastAudioTrack = 0;
    m_aMarkers.clear();
    ResetBlock();
}

// Cuts data tracks off both ends: audio, audio, data gives first 0 and last 1. A data track
// between audio tracks stays inside the span.
void CAudioCDReadBase::LayOutAudioPart()
{
    const int tracks = m_pCD->getNumTracks();
    int first = 0;
    while (first < tracks && !m_pCD->isTrackAudio(first))
        ++first;
    int last = tracks - 1;
    while (last > 0 && !m_pCD->isTrackAudio(last))
        --last;
    m_iFirstAudioTrack = first;
    m_iLastAudioTrack = last;
    m_llDiscStart = m_pCD->getPositionOfTrackStart(first);
    // The end is where the next track starts. For the last track of the disc the index equals
    // getNumTracks(), which is taken as the end of the disc.
    m_llDiscEnd = m_pCD->getPositionOfTrackStart(last + 1);
    // A data track follows the audio, and the gap before its session is not part of the music.
    if (last != tracks - 1)
        m_llDiscEnd -= kDataSessionGap;
    m_llRangeStart = m_llDiscStart;
    m_llRangeEnd = m_llDiscEnd;
    m_llBlockStart = 0;
    ResetBlock();
}

long long CAudioCDReadBase::SetCurSamplePosition(long long position)
{
    // The end itself is a valid position. The inner max keeps the upper bound from falling below
    // 0, which std::clamp does not allow.
    m_llBlockStart = std::clamp(position, 0LL, std::max(0LL, GetNumSamples()));
    ResetBlock();
    return GetCurSamplePosition();
}

// Start and end count from the first audio track, not from the current range, so repeated calls do
// not nest. An end not after the start means the end of the audio: with 1000 samples, both (200,
// 150) and (200, 5000) give 200 to 1000.
void CAudioCDReadBase::ExtractData(long long start, long long end)
{
    const long long length = m_llDiscEnd - m_llDiscStart;
    const long long s = std::clamp(start, 0LL, std::max(0LL, length));
    const long long e = std::min(end, length);
    m_llRangeStart = m_llDiscStart + s;
    m_llRangeEnd = e > s ? m_llDiscStart + e : m_llDiscEnd;
    // Comes after the new bounds because markers are placed relative to the range.
    RebuildMarkers();
    m_llBlockStart = 0;
    m_bReadFailed = false;
    ResetBlock();
}

// Returns the frames taken from the disc and fills the rest with silence: with 100 frames left, a
// request for 150 returns 100 and silences the last 50. A failed read does not end the loop or
// lower the count; it shows only in m_bReadFailed.
unsigned CAudioCDReadBase::ReadAudioData(int** planes, unsigned frames, unsigned offset)
{
    if (planes == nullptr)
        return 0;
    unsigned delivered = 0;
    int* sector[2] = { m_aiSector[0], m_aiSector[1] };
    for (;;)
    {
        // This is 0 when the block is used up, and the loop then goes on to fetch the next one.
        const unsigned take = std::min(m_uiBlockLength - m_uiBlockIndex, frames - delivered);
        if (take > 0)
        {
            CPcmUtil::Copy(sector, planes, take, 2, m_uiBlockIndex, offset + delivered);
            m_uiBlockIndex += take;
            delivered += take;
        }
        if (delivered == frames)
            return frames;
        if (!m_pCD || GetCurSamplePosition() >= GetNumSamples())
        {
            CPcmUtil::FillSilence(planes, frames - delivered, 2, offset + delivered);
            return delivered;
        }
        m_llBlockStart += m_uiBlockLength;
        m_uiBlockLength = static_cast<unsigned>(
            std::min<long long>(kSectorFrames, GetNumSamples() - GetCurSamplePosition()));
        m_uiBlockIndex = 0;
        // A block of no frames (the step past a block's end) reads nothing
        // and is no failure.
        if (!m_pCD->read(sector, 2, m_llRangeStart + m_llBlockStart, static_cast<int>(m_uiBlockLength),
                         FillLeftoverChannels())
            && m_uiBlockLength > 0)
            m_bReadFailed = true;
    }
}

unsigned CAudioCDReadBase::ReadAudioData(float** planes, unsigned frames, unsigned offset)
{
    // The integers land in the float planes first and are converted in place, for as many frames
    // as were delivered.
    return CPcmDataWindow::ToFloat(planes, ReadAudioData(reinterpret_cast<int**>(planes), frames, offset), 2, offset);
}

CAudioCDRead::CAudioCDRead(bool readCdText)
    : m_pCdText(std::make_unique<CCdTextInfoRead>()), m_bReadCdText(readCdText)
{
}

CAudioCDRead::~CAudioCDRead() { CloseFile(); }

void CAudioCDRead::SetCdTextReader(std::unique_ptr<CCdTextInfoRead> reader) { m_pCdText = std::move(reader); }

void CAudioCDRead::CloseFile()
{
    CloseDisc();
    // The flag keeps CloseDrive from being called for a drive that was not opened.
    if (m_bCdTextOpen && m_pCdText)
        m_pCdText->CloseDrive();
    m_bCdTextOpen = false;
    m_MetadataTag.Clear();
    m_uiDiscID = 0;
}

// Returns 1 if no disc has this name, 2 if the disc cannot be opened or holds no audio, and 0 on
// success.
int CAudioCDRead::OpenFile(const wchar_t* path)
{
    CloseFile();
    // Both names are brought to precomposed form, since an accented letter may be stored as one
    // character or as letter plus accent, and the two would not compare equal.
    const std::wstring wanted = MiscUtil::convertToPrecomposedUnicode(std::wstring(path != nullptr ? path : L""));
    const auto names = platform::cd::AudioCDReader::getAvailableCDNames();
    int index = -1;
    for (std::size_t i = 0; i < names.size() && index < 0; ++i)
        if (!wanted.empty()
            && MiscUtil::convertToPrecomposedUnicode(CTextUtil::ConvertToWString(names[i])) == wanted)
            index = static_cast<int>(i);
    if (index < 0)
        return 1;
    m_pCD = platform::cd::AudioCDReader::createReaderForName(names[static_cast<std::size_t>(index)]);
    if (!m_pCD || !m_pCD->isCDStillPresent())
    {
        CloseFile();
        return 2;
    }
    LayOutAudioPart();
    // Catches discs without audio. A single data track gives first 1 and last 0, so both bounds
    // are the start of track 1 and the span is empty.
    if (m_llDiscEnd <= m_llDiscStart)
    {
        CloseFile();
        return 2;
    }
    // CD-Text is optional: if it does not open, the disc is still usable, just without texts.
    if (m_bReadCdText && m_pCdText)
        m_bCdTextOpen = m_pCdText->OpenDrive(path) == 0;
    SetupPlayerMarkersFromAlbum();
    SetupMetaDataFromAlbum();
    m_uiDiscID = CDiscUtilMac::GetCDDBID(path);
    return 0;
}

void CAudioCDRead::SetupPlayerMarkersFromAlbum()
{
    m_aMarkers.clear();
    if (!m_pCD)
        return;
    const long long start = GetAbsStartSample();
    const long long stop = GetAbsStopSample();
    for (int i = 0; i <= m_iLastAudioTrack - m_iFirstAudioTrack; ++i)
    {
        // Counted from the first audio track, the same origin as start and stop.
        const auto p = static_cast<unsigned>(m_pCD->getPositionOfTrackStart(m_iFirstAudioTrack + i) - m_llDiscStart);
        // Keeps track starts inside the range and makes them relative to it: starts 0, 1000 and
        // 2000 with the range 1000 to 2000 leave one marker at 0.
        if (start <= p && p < stop)
            m_aMarkers.push_back(static_cast<unsigned long long>(p - start));
    }
}

void CAudioCDRead::SetupMetaDataFromAlbum()
{
    if (!m_bCdTextOpen || !m_pCdText)
        return;
    struct Text
    {
        MetadataTag::MetadataText key;
        bool title;
    };
    // The texts are read with index 0, for the whole disc, so Album and Title get the same title.
    static const Text kTexts[] = {
        { MetadataTag::Album, true },
        { MetadataTag::Artist, false },
        { MetadataTag::AlbumArtist, false },
        { MetadataTag::Title, true },
    };
    for (const auto& text : kTexts)
    {
        // Cleared on each pass, so a text that is not supplied does not repeat the previous one.
        wchar_t buffer[kTextCapacity] = {};
        if (text.title)
            m_pCdText->GetTitle(buffer, kTextCapacity, 0);
        else
            m_pCdText->GetPerformer(buffer, kTextCapacity, 0);
        m_MetadataTag.SetMetadataTextW(text.key, buffer, true);
    }
}

CTUAudioCDRead::CTUAudioCDRead() = default;
CTUAudioCDRead::~CTUAudioCDRead() { CloseDisc(); }

void CTUAudioCDRead::CloseFile() { CloseDisc(); }

std::vector<std::wstring> CTUAudioCDRead::GetAvailableCDNames()
{
    std::vector<std::wstring> names;
    for (const auto& name : platform::cd::AudioCDReader::getAvailableCDNames())
        names.push_back(CTextUtil::ConvertToWString(name));
    return names;
}

// Opens the first disc whose name begins with the prefix; a null or empty prefix matches each
// name. A match that yields no reader is passed over for the next, and 1 means none was left.
int CTUAudioCDRead::OpenFile(const wchar_t* namePrefix)
{
    CloseFile();
    const std::wstring prefix(namePrefix != nullptr ? namePrefix : L"");
    const auto names = GetAvailableCDNames();
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        if (names[i].compare(0, prefix.size(), prefix) != 0)
            continue;
        m_pCD = platform::cd::AudioCDReader::createReaderForName(CTextUtil::ConvertToString(names[i]));
        if (!m_pCD)
            continue;
        LayOutAudioPart();
        SetupPlayerMarkers();
        m_iCDIndex = static_cast<int>(i);
        return 0;
    }
    return 1;
}

int CTUAudioCDRead::OpenFile(int index)
{
    CloseFile();
    m_pCD = platform::cd::AudioCDReader::createReaderForCD(index);
    if (!m_pCD)
        return 1;
    LayOutAudioPart();
    SetupPlayerMarkers();
    return 0;
}

// Sets a single marker at the start, whatever the number of tracks.
void CTUAudioCDRead::SetupPlayerMarkers()
{
    m_aMarkers.clear();
    if (m_pCD)
        m_aMarkers.push_back(0);
}

int CTUAudioCDRead::GetNumTracks() const { return m_pCD ? m_iLastAudioTrack - m_iFirstAudioTrack + 1 : 0; }

bool CTUAudioCDRead::SelectTrack(int n)
{
    if (!m_pCD || n < 0 || n >= GetNumTracks())
        return false;
    // n counts audio tracks from 0: if disc track 0 holds data, n = 0 selects disc track 1.
    const long long start = m_pCD->getPositionOfTrackStart(m_iFirstAudioTrack + n) - m_llDiscStart;
    // Before a trailing data track this start lies beyond the session gap; ExtractData cuts it
    // back to the end of the audio.
    const long long end = m_pCD->getPositionOfTrackStart(m_iFirstAudioTrack + n + 1) - m_llDiscStart;
    ExtractData(start, end);
    return true;
}
