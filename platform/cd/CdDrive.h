#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Audio CDs over libcdio: the drives it finds and the disc images (cue/bin,
// cdrdao .toc) named in TUMBRA_CD_IMAGES (colon-separated). A disc's name is
// its device or image path. Positions are frames of 44,100 Hz stereo: a
// track start is its sector number (LSN) times 588.
namespace platform::cd
{
constexpr int kFramesPerSector = 588;
constexpr int kBytesPerSector = 2352;

// The texts of a disc's CD-Text, block by block (up to eight languages).
class CdText
{
public:
    ~CdText();
    CdText(const CdText&) = delete;
    CdText& operator=(const CdText&) = delete;

    // Raw packs of 18 bytes as a drive answers them; a leading 4-byte
    // header (length and reserved bytes) is skipped. Null when none parse.
    static std::unique_ptr<CdText> fromPacks(const unsigned char* data, std::size_t size);
    // The CD-Text of a disc by name: a drive's raw packs, an image's own
    // texts, or a raw-pack file (".cdt"). Null when there is none.
    static std::unique_ptr<CdText> open(const std::string& name);

    int numBlocks() const { return static_cast<int>(m_aLanguages.size()); }
    // The CD-Text language code of the block (9 English, 105 Japanese, ...).
    int languageCode(int block) const;
    // UTF-8 texts of a track (0 the disc) in a block; nothing when absent.
    std::optional<std::string> title(int block, int track) const;
    std::optional<std::string> performer(int block, int track) const;

private:
    struct Handle;
    explicit CdText(std::unique_ptr<Handle> handle);
    std::optional<std::string> field(int field, int block, int track) const;

    std::unique_ptr<Handle> m_pHandle;
    std::vector<int> m_aLanguages;
};

// One disc, read a sector at a time.
class AudioCDReader
{
public:
    struct TableOfContents
    {
        std::vector<int> trackStartLba; // LSN + 150
        int leadoutLba = 0;
    };

    ~AudioCDReader();
    AudioCDReader(const AudioCDReader&) = delete;
    AudioCDReader& operator=(const AudioCDReader&) = delete;

    // Drives holding a disc first, then the listed images that open, in a
    // stable order; the index in this list names a disc.
    static std::vector<std::string> getAvailableCDNames();
    static std::unique_ptr<AudioCDReader> createReaderForCD(int index);
    static std::unique_ptr<AudioCDReader> createReaderForName(const std::string& name);

    const std::string& getName() const { return m_sName; }
    bool isCDStillPresent() const;
    int getNumTracks() const;
    bool isTrackAudio(int track) const;
    // The index equal to the number of tracks gives the lead-out.
    long long getPositionOfTrackStart(int track) const;
    TableOfContents getTableOfContents() const;

    // count frames from disc position start into the integer planes (16-bit
    // samples at full 32-bit scale); channels above 2 get copies of the last
    // real channel when fillLeftover is set. Sectors that cannot be read are
    // silent; false then.
    bool read(int* const* planes, int channels, long long start, int count, bool fillLeftover);
    // How many times read has been called since opening.
    unsigned long long getReadCount() const { return m_ullReads; }

private:
    struct Handle;
    AudioCDReader(std::string name, std::unique_ptr<Handle> handle);
    bool readSector(int lsn, unsigned char* bytes);

    std::string m_sName;
    std::unique_ptr<Handle> m_pHandle;
    unsigned long long m_ullReads = 0;
};
} // namespace platform::cd
