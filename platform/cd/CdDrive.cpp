#include "platform/cd/CdDrive.h"

#include <cdio/cdio.h>
#include <cdio/cdtext.h>
#include <cdio/logging.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <sys/stat.h>

namespace platform::cd
{
namespace
{
// Discs images' own texts come as one block; a raw-pack file carries them
// as a drive would. Its packs never exceed what eight full blocks hold.
constexpr std::size_t kPackSize = 18;
constexpr std::size_t kMaxRawPacksBytes = 8 * 256 * kPackSize + 4;
constexpr int kPregapSectors = 150;
// The largest lead-out taken: its address with the pregap still fits the
// table of contents' numbers. (An image may be longer than a pressed disc.)
constexpr lsn_t kMaxDiscSectors = std::numeric_limits<lsn_t>::max() - kPregapSectors;

bool endsWith(const std::string& text, const char* suffix)
{
    const std::size_t n = std::strlen(suffix);
    if (text.size() < n)
        return false;
    return std::equal(text.end() - static_cast<long>(n), text.end(), suffix,
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

bool isImageDriver(driver_id_t id) { return id == DRIVER_BINCUE || id == DRIVER_CDRDAO || id == DRIVER_NRG; }

// libcdio reports problems of a missing disc on standard error; the callers
// see them as a null answer instead.
void quietLog(cdio_log_level_t, const char*) {}

// The track modes a cdrdao table of contents may name.
const char* const kTocTrackModes[] = { "AUDIO",       "MODE0",       "MODE1",          "MODE1_RAW", "MODE2",
                                       "MODE2_FORM1", "MODE2_FORM2", "MODE2_FORM_MIX", "MODE2_RAW" };
// Larger than any sheet: a cue sheet or table of contents is a few lines.
constexpr std::size_t kMaxSheetBytes = 1024 * 1024;

// The words of a line, a quoted text counting as one word (quotes kept), so
// that a title is never read as a keyword.
std::vector<std::string> wordsOf(const std::string& line)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < line.size())
    {
        if (std::isspace(static_cast<unsigned char>(line[at])))
        {
            ++at;
            continue;
        }
        std::size_t end = at;
        if (line[at] == '"')
        {
            end = line.find('"', at + 1);
            end = end == std::string::npos ? line.size() : end + 1;
        }
        else
            while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])))
                ++end;
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// The file a sheet's FILE, AUDIOFILE or DATAFILE line names, as libcdio
// finds it: beside the sheet unless the name is absolute.
std::string namedFile(const std::string& sheet, std::string word)
{
    if (word.size() >= 2 && word.front() == '"' && word.back() == '"')
        word = word.substr(1, word.size() - 2);
    if (word.empty() || word.front() == '/' || word == "-")
        return word;
    const auto slash = sheet.rfind('/');
    return slash == std::string::npos ? word : sheet.substr(0, slash + 1) + word;
}

// libcdio's sheet readers trust what they read: a cdrdao TRACK without a
// mode leaves a sector size of 0 that a later byte offset is divided by, and
// the program dies of it; a data file that is a named pipe, a device or
// standard input ("-") blocks the reader, and with it the program, for as
// long as nothing writes to it. A sheet is a text file: one that is no
// regular file, one with a NUL byte, one larger than any sheet, one whose
// data files are not regular files, and a table of contents that names a
// track without a known mode are not handed over. Other names (devices, NRG
// images) pass.
bool isPlausibleSheet(const std::string& name, const struct stat& info)
{
    const bool toc = endsWith(name, ".toc");
    if (!toc && !endsWith(name, ".cue"))
        return true;
    if (!S_ISREG(info.st_mode) || static_cast<std::size_t>(info.st_size) > kMaxSheetBytes)
        return false;
    std::ifstream file(name, std::ios::binary);
    std::string text(kMaxSheetBytes + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, file.gcount())));
    if (text.size() > kMaxSheetBytes || text.find('\0') != std::string::npos)
        return false;
    const auto isKnownMode = [](const std::string& word) {
        return std::any_of(std::begin(kTocTrackModes), std::end(kTocTrackModes),
                           [&](const char* mode) { return word == mode; });
    };
    std::size_t at = 0;
    while (at < text.size())
    {
        const auto end = std::min(text.find('\n', at), text.size());
        const auto words = wordsOf(text.substr(at, end - at));
        for (std::size_t i = 0; i < words.size(); ++i)
        {
            if (toc && words[i] == "TRACK" && (i + 1 == words.size() || !isKnownMode(words[i + 1])))
                return false;
            if (words[i] == "FILE" || words[i] == "AUDIOFILE" || words[i] == "DATAFILE")
            {
                if (i + 1 == words.size())
                    continue;
                const auto data = namedFile(name, words[i + 1]);
                struct stat dataInfo = {};
                if (data == "-" || (::stat(data.c_str(), &dataInfo) == 0 && !S_ISREG(dataInfo.st_mode)))
                    return false;
            }
        }
        at = end + 1;
    }
    return true;
}

CdIo_t* openDisc(const std::string& name)
{
    static const bool quiet = [] {
        cdio_log_set_handler(&quietLog);
        return true;
    }();
    (void)quiet;
    if (name.empty())
        return nullptr;
    struct stat info = {};
    if (stat(name.c_str(), &info) != 0 || !isPlausibleSheet(name, info))
        return nullptr;
    CdIo_t* cdio = cdio_open(name.c_str(), DRIVER_UNKNOWN);
    if (cdio == nullptr)
        return nullptr;
    const track_t tracks = cdio_get_num_tracks(cdio);
    if (tracks == CDIO_INVALID_TRACK || tracks == 0)
    {
        cdio_destroy(cdio);
        return nullptr;
    }
    return cdio;
}

std::vector<std::string> listedImages()
{
    std::vector<std::string> images;
    const char* list = std::getenv("TUMBRA_CD_IMAGES");
    if (list == nullptr)
        return images;
    std::string text(list);
    std::size_t at = 0;
    while (at <= text.size())
    {
        const auto colon = std::min(text.find(':', at), text.size());
        if (colon > at)
            images.push_back(text.substr(at, colon - at));
        at = colon + 1;
    }
    return images;
}

// The tracks' starts as the table of contents names them, with the
// lead-out last. What a crafted image or a damaged disc may give is held to
// the disc: the lead-out to what a position can address, each start to the span
// from the previous start to the lead-out. A track whose start lies before
// the disc then begins at its first sector, one whose start lies beyond the
// lead-out is empty, and a start before its predecessor's moves up to it
// (the predecessor is then empty): no track reaches outside the disc.
std::vector<lsn_t> checkedTrackStarts(CdIo_t* cdio, track_t firstTrack, int numTracks)
{
    const lsn_t named = cdio_get_track_lsn(cdio, CDIO_CDROM_LEADOUT_TRACK);
    const lsn_t leadout = named == CDIO_INVALID_LSN ? 0 : std::clamp<lsn_t>(named, 0, kMaxDiscSectors);
    std::vector<lsn_t> starts;
    lsn_t previous = 0;
    for (int track = 0; track < numTracks; ++track)
    {
        const lsn_t lsn = cdio_get_track_lsn(cdio, static_cast<track_t>(firstTrack + track));
        const lsn_t start = lsn == CDIO_INVALID_LSN ? leadout : std::clamp(lsn, previous, leadout);
        starts.push_back(start);
        previous = start;
    }
    starts.push_back(leadout);
    return starts;
}
} // namespace

struct CdText::Handle
{
    CdIo_t* cdio = nullptr;     // owns the texts of an image
    cdtext_t* owned = nullptr;  // texts parsed from packs
    cdtext_t* texts = nullptr;

    ~Handle()
    {
        if (owned != nullptr)
            cdtext_destroy(owned);
        if (cdio != nullptr)
            cdio_destroy(cdio);
    }
};

CdText::CdText(std::unique_ptr<Handle> handle) : m_pHandle(std::move(handle))
{
    if (cdtext_lang_t* languages = cdtext_list_languages_v2(m_pHandle->texts); languages != nullptr)
        for (int block = 0; block < 8 && languages[block] != CDTEXT_LANGUAGE_BLOCK_UNUSED; ++block)
            m_aLanguages.push_back(static_cast<int>(languages[block]));
    if (m_aLanguages.empty())
        m_aLanguages.push_back(static_cast<int>(cdtext_get_language(m_pHandle->texts)));
}

CdText::~CdText() = default;

std::unique_ptr<CdText> CdText::fromPacks(const unsigned char* data, std::size_t size)
{
    if (data == nullptr || size < kPackSize || size > kMaxRawPacksBytes)
        return nullptr;
    if (size % kPackSize == 4)
    {
        data += 4;
        size -= 4;
    }
    size -= size % kPackSize;
    std::vector<unsigned char> packs(data, data + size);
    auto handle = std::make_unique<Handle>();
    handle->owned = cdtext_init();
    if (handle->owned == nullptr || cdtext_data_init(handle->owned, packs.data(), packs.size()) != 0)
        return nullptr;
    handle->texts = handle->owned;
    return std::unique_ptr<CdText>(new CdText(std::move(handle)));
}

std::unique_ptr<CdText> CdText::open(const std::string& name)
{
    if (endsWith(name, ".cdt"))
    {
        std::ifstream file(name, std::ios::binary);
        std::vector<unsigned char> bytes;
        if (file)
        {
            file.seekg(0, std::ios::end);
            const auto size = static_cast<std::size_t>(std::max<std::streamoff>(0, file.tellg()));
            if (size > kMaxRawPacksBytes)
                return nullptr;
            file.seekg(0);
            bytes.resize(size);
            file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
        }
        return fromPacks(bytes.data(), bytes.size());
    }
    CdIo_t* cdio = openDisc(name);
    if (cdio == nullptr)
        return nullptr;
    if (!isImageDriver(cdio_get_driver_id(cdio)))
    {
        // A drive's packs carry every language block; libcdio's own parse
        // of a drive is asked for no further.
        uint8_t* raw = cdio_get_cdtext_raw(cdio);
        cdio_destroy(cdio);
        if (raw == nullptr)
            return nullptr;
        const std::size_t length = (static_cast<std::size_t>(raw[0]) << 8 | raw[1]) + 2;
        auto texts = fromPacks(raw, std::min(length, kMaxRawPacksBytes));
        cdio_free(raw);
        return texts;
    }
    auto handle = std::make_unique<Handle>();
    handle->cdio = cdio;
    handle->texts = cdio_get_cdtext(cdio);
    if (handle->texts == nullptr)
        return nullptr;
    return std::unique_ptr<CdText>(new CdText(std::move(handle)));
}

int CdText::languageCode(int block) const
{
    return block >= 0 && block < numBlocks() ? m_aLanguages[static_cast<std::size_t>(block)] : 0;
}

std::optional<std::string> CdText::field(int which, int block, int track) const
{
    if (block < 0 || block >= numBlocks() || track < 0 || track > 99)
        return std::nullopt;
    if (!cdtext_set_language_index(m_pHandle->texts, block) && block != 0)
        return std::nullopt;
    const char* text = cdtext_get_const(m_pHandle->texts, static_cast<cdtext_field_t>(which),
                                        static_cast<track_t>(track));
    if (text == nullptr)
        return std::nullopt;
    return std::string(text);
}

std::optional<std::string> CdText::title(int block, int track) const { return field(CDTEXT_FIELD_TITLE, block, track); }

std::optional<std::string> CdText::performer(int block, int track) const
{
    return field(CDTEXT_FIELD_PERFORMER, block, track);
}

struct AudioCDReader::Handle
{
    CdIo_t* cdio = nullptr;
    cdrom_drive_t* drive = nullptr;
    cdrom_paranoia_t* paranoia = nullptr;
    track_t firstTrack = 0;
    int numTracks = 0;
    bool image = false;
    // The tracks' first sectors and, last, the lead-out, checked against
    // the disc: every start lies on the disc and none comes before the one
    // ahead of it, so a track is never longer than the disc holds.
    std::vector<lsn_t> starts;
    // Paranoia reads on from where it stands; a seek restarts its
    // verification, so only a jump seeks.
    long long nextLsn = -1;

    ~Handle()
    {
        if (paranoia != nullptr)
            cdio_paranoia_free(paranoia);
        if (drive != nullptr)
            cdio_cddap_close_no_free_cdio(drive);
        if (cdio != nullptr)
            cdio_destroy(cdio);
    }
};

AudioCDReader::AudioCDReader(std::string name, std::unique_ptr<Handle> handle)
    : m_sName(std::move(name)), m_pHandle(std::move(handle))
{
}

AudioCDReader::~AudioCDReader() = default;

std::vector<std::string> AudioCDReader::getAvailableCDNames()
{
    std::vector<std::string> names;
    if (char** devices = cdio_get_devices(DRIVER_DEVICE); devices != nullptr)
    {
        for (char** device = devices; *device != nullptr; ++device)
            if (CdIo_t* cdio = openDisc(*device); cdio != nullptr)
            {
                names.emplace_back(*device);
                cdio_destroy(cdio);
            }
        cdio_free_device_list(devices);
    }
    for (const auto& image : listedImages())
        if (CdIo_t* cdio = openDisc(image); cdio != nullptr)
        {
            if (std::find(names.begin(), names.end(), image) == names.end())
                names.push_back(image);
            cdio_destroy(cdio);
        }
    return names;
}

std::unique_ptr<AudioCDReader> AudioCDReader::createReaderForCD(int index)
{
    const auto names = getAvailableCDNames();
    if (index < 0 || index >= static_cast<int>(names.size()))
        return nullptr;
    return createReaderForName(names[static_cast<std::size_t>(index)]);
}

std::unique_ptr<AudioCDReader> AudioCDReader::createReaderForName(const std::string& name)
{
    CdIo_t* cdio = openDisc(name);
    if (cdio == nullptr)
        return nullptr;
    auto handle = std::make_unique<Handle>();
    handle->cdio = cdio;
    handle->firstTrack = cdio_get_first_track_num(cdio);
    handle->numTracks = cdio_get_num_tracks(cdio);
    handle->image = isImageDriver(cdio_get_driver_id(cdio));
    handle->starts = checkedTrackStarts(cdio, handle->firstTrack, handle->numTracks);
    if (!handle->image)
    {
        // A drive reads through paranoia, which verifies and repairs what
        // a scratched disc gives; images read their sectors as stored.
        handle->drive = cdio_cddap_identify_cdio(cdio, CDDA_MESSAGE_FORGETIT, nullptr);
        if (handle->drive != nullptr && cdio_cddap_open(handle->drive) == 0)
        {
            handle->paranoia = cdio_paranoia_init(handle->drive);
            if (handle->paranoia != nullptr)
                cdio_paranoia_modeset(handle->paranoia, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
        }
    }
    return std::unique_ptr<AudioCDReader>(new AudioCDReader(name, std::move(handle)));
}

bool AudioCDReader::isCDStillPresent() const
{
    CdIo_t* cdio = openDisc(m_sName);
    if (cdio == nullptr)
        return false;
    cdio_destroy(cdio);
    return true;
}

int AudioCDReader::getNumTracks() const { return m_pHandle->numTracks; }

bool AudioCDReader::isTrackAudio(int track) const
{
    if (track < 0 || track >= m_pHandle->numTracks)
        return false;
    return cdio_get_track_format(m_pHandle->cdio, static_cast<track_t>(m_pHandle->firstTrack + track))
           == TRACK_FORMAT_AUDIO;
}

long long AudioCDReader::getPositionOfTrackStart(int track) const
{
    if (track < 0 || track > m_pHandle->numTracks)
        return 0;
    return static_cast<long long>(m_pHandle->starts[static_cast<std::size_t>(track)]) * kFramesPerSector;
}

AudioCDReader::TableOfContents AudioCDReader::getTableOfContents() const
{
    TableOfContents toc;
    for (int track = 0; track < m_pHandle->numTracks; ++track)
        toc.trackStartLba.push_back(
            static_cast<int>(getPositionOfTrackStart(track) / kFramesPerSector) + kPregapSectors);
    toc.leadoutLba = static_cast<int>(getPositionOfTrackStart(m_pHandle->numTracks) / kFramesPerSector)
                     + kPregapSectors;
    return toc;
}

bool AudioCDReader::readSector(int lsn, unsigned char* bytes)
{
    if (m_pHandle->paranoia != nullptr)
    {
        if (lsn != m_pHandle->nextLsn)
            cdio_paranoia_seek(m_pHandle->paranoia, lsn, SEEK_SET);
        const int16_t* samples = cdio_paranoia_read(m_pHandle->paranoia, nullptr);
        m_pHandle->nextLsn = samples != nullptr ? lsn + 1 : -1;
        if (samples == nullptr)
            return false;
        std::memcpy(bytes, samples, kBytesPerSector);
        return true;
    }
    return cdio_read_audio_sectors(m_pHandle->cdio, bytes, lsn, 1) == DRIVER_OP_SUCCESS;
}

bool AudioCDReader::read(int* const* planes, int channels, long long start, int count, bool fillLeftover)
{
    ++m_ullReads;
    if (planes == nullptr || count <= 0 || channels <= 0)
        return false;
    // Only the disc's own sectors are read; what lies before its start or
    // after its lead-out is silence.
    const long long discEnd = static_cast<long long>(m_pHandle->starts.back()) * kFramesPerSector;
    bool ok = true;
    unsigned char sector[kBytesPerSector];
    int done = 0;
    while (done < count)
    {
        const long long position = start + done;
        const bool onDisc = position >= 0 && position < discEnd;
        // Off the disc the span runs to the disc's start or to the end of
        // the request; on it, to the end of the sector.
        const int first = onDisc ? static_cast<int>(position % kFramesPerSector) : 0;
        const long long span = position < 0 ? -position : onDisc ? kFramesPerSector - first : count - done;
        const int frames = static_cast<int>(std::min<long long>(count - done, span));
        const bool got = onDisc && readSector(static_cast<int>(position / kFramesPerSector), sector);
        ok = ok && got;
        for (int frame = 0; frame < frames; ++frame)
            for (int channel = 0; channel < std::min(channels, 2); ++channel)
            {
                const int sample = got ? static_cast<int16_t>(sector[(first + frame) * 4 + channel * 2]
                                                              | (sector[(first + frame) * 4 + channel * 2 + 1] << 8))
                                       : 0;
                if (planes[channel] != nullptr)
                    planes[channel][done + frame] = static_cast<int>(static_cast<unsigned>(sample) << 16);
            }
        done += frames;
    }
    if (fillLeftover)
        for (int channel = 2; channel < channels; ++channel)
            if (planes[channel] != nullptr && planes[1] != nullptr)
                std::copy(planes[1], planes[1] + count, planes[channel]);
    return ok;
}
} // namespace platform::cd
