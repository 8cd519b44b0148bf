/*
 * Gives CD-Text titles and performers in the language that suits the user, and works out volume
 * names and CDDB identifiers. CCdTextInfoRead settles on a primary and a fallback block while
 * opening a drive, then passes each question to its implementation, which holds the blocks and
 * their language codes. A drive must be opened before texts can come back, and closing it drops
 * both the blocks and the choice. The disc utilities keep no state between calls.
 */
#include "media/CdTextInfoRead.h"

#include "foundation/MacUtil.h"
#include "foundation/TextUtil.h"
#include "platform/cd/CdDrive.h"

#include <cstring>

namespace
{
// The CD-Text languages whose texts are given; Korean and Chinese blocks
// and codes outside this table yield none.
bool isReadableLanguage(int code) { return code == 0 || code == 9 || code == 105; }

// Codes 101 and 117 are kept but fail isReadableLanguage, so their blocks give no text. A code not
// listed becomes 0, which passes that test.
int tableLanguageCode(int code)
{
    switch (code)
    {
    case 9:
    case 101:
    case 105:
    case 117:
        return code;
    default:
        return 0;
    }
}

std::string narrow(const wchar_t* path) { return path == nullptr ? std::string() : CTextUtil::ConvertToString(path); }
} // namespace

CCdTextInfoReadImpMac::CCdTextInfoReadImpMac() = default;
CCdTextInfoReadImpMac::~CCdTextInfoReadImpMac() = default;

int CCdTextInfoReadImpMac::OpenDrive(const wchar_t* path)
{
    CloseDrive();
    m_pBlocks = platform::cd::CdText::open(narrow(path));
    if (!m_pBlocks)
        return 1;
    // One entry per block, in block order: the vector's size later serves as the range check for
    // block numbers.
    for (int block = 0; block < m_pBlocks->numBlocks(); ++block)
        m_aLanguageCodes.push_back(tableLanguageCode(m_pBlocks->languageCode(block)));
    return 0;
}

void CCdTextInfoReadImpMac::CloseDrive()
{
    m_pBlocks.reset();
    m_aLanguageCodes.clear();
}

int CCdTextInfoReadImpMac::GetLanguageCode(int block)
{
    return block >= 0 && block < static_cast<int>(m_aLanguageCodes.size()) ? m_aLanguageCodes[static_cast<std::size_t>(block)]
                                                                           : 0;
}

unsigned CCdTextInfoReadImpMac::GetText(wchar_t* buffer, unsigned size, int block, int track, bool title)
{
    // Terminated before the checks, so a caller who ignores a result of 0 still finds an empty
    // string.
    if (buffer != nullptr && size > 0)
        buffer[0] = 0;
    if (!m_pBlocks || buffer == nullptr || size == 0 || block < 0 || block >= static_cast<int>(m_aLanguageCodes.size())
        || !isReadableLanguage(GetLanguageCode(block)))
        return 0;
    const auto text = title ? m_pBlocks->title(block, track) : m_pBlocks->performer(block, track);
    if (!text || text->empty())
        return 0;
    return CTextUtil::UTF8toWChar(text->c_str(), static_cast<unsigned>(text->size()), buffer, size);
}

unsigned CCdTextInfoReadImpMac::GetTitle(wchar_t* buffer, unsigned size, int block, int track)
{
    return GetText(buffer, size, block, track, true);
}

unsigned CCdTextInfoReadImpMac::GetPerformer(wchar_t* buffer, unsigned size, int block, int track)
{
    return GetText(buffer, size, block, track, false);
}

CCdTextInfoRead::CCdTextInfoRead() : CCdTextInfoRead(std::make_unique<CCdTextInfoReadImpMac>()) {}

CCdTextInfoRead::CCdTextInfoRead(std::unique_ptr<CCdTextInfoReadImp> implementation)
    : m_pImp(std::move(implementation))
{
    char language[10] = {};
    CMacUtil::GetUserLanguage(language, sizeof language);
    // Comparing two letters lets "ja-JP" select Japanese as well.
    m_iPreferredLanguage = std::strncmp(language, "ja", 2) == 0 ? kLanguageJapanese : kLanguageEnglish;
}

CCdTextInfoRead::~CCdTextInfoRead()
{
    if (m_pImp)
        m_pImp->CloseDrive();
}

int CCdTextInfoRead::OpenDrive(const wchar_t* path)
{
    // Puts both block numbers back to 0, so block 0 is the one asked when no language matches
    // below.
    CloseDrive();
    if (const int result = m_pImp->OpenDrive(path); result != 0)
        return result;
    // Walking down lets the lowest-numbered matching block win.
    for (int block = 7; block >= 0; --block)
    {
        // Numbers beyond the disc's blocks give code 0 and match neither language. With English in
        // block 0 and Japanese in block 1, a Japanese user gets primary 1 and fallback 0.
        const int code = m_pImp->GetLanguageCode(block);
        if (code == m_iPreferredLanguage)
            m_ucPrimaryBlock = static_cast<unsigned char>(block);
        if (code == kLanguageEnglish)
            m_ucFallbackBlock = static_cast<unsigned char>(block);
    }
    return 0;
}

void CCdTextInfoRead::CloseDrive()
{
    m_pImp->CloseDrive();
    m_ucPrimaryBlock = m_ucFallbackBlock = 0;
}

// Calls the given getter on the primary block and repeats it on the fallback only when no
// characters came back and the blocks differ. A track without a Japanese title can thus still show
// its English one.
unsigned CCdTextInfoRead::Ask(Question question, wchar_t* buffer, unsigned size, int track)
{
    if (const unsigned count = (m_pImp.get()->*question)(buffer, size, m_ucPrimaryBlock, track); count != 0)
        return count;
    if (m_ucFallbackBlock != m_ucPrimaryBlock)
        return (m_pImp.get()->*question)(buffer, size, m_ucFallbackBlock, track);
    return 0;
}

unsigned CCdTextInfoRead::GetTitle(wchar_t* buffer, unsigned size, int track)
{
    return Ask(&CCdTextInfoReadImp::GetTitle, buffer, size, track);
}

unsigned CCdTextInfoRead::GetPerformer(wchar_t* buffer, unsigned size, int track)
{
    return Ask(&CCdTextInfoReadImp::GetPerformer, buffer, size, track);
}

std::wstring CDiscUtilMac::GetVolumeName(const wchar_t* path)
{
    static const std::wstring kVolumes = L"/Volumes/";
    if (path == nullptr)
        return {};
    const std::wstring text(path);
    return text.compare(0, kVolumes.size(), kVolumes) == 0 ? text.substr(kVolumes.size()) : text;
}

std::wstring CDiscUtilMac::GetTocPath(const wchar_t* path)
{
    if (path == nullptr || *path == 0)
        return {};
    // The reader is created purely to test whether the path names a disc, and is dropped at once.
    return platform::cd::AudioCDReader::createReaderForName(narrow(path)) ? std::wstring(path) : std::wstring();
}

unsigned CDiscUtilMac::GetCDDBID(const wchar_t* path)
{
    if (path == nullptr || *path == 0)
        return 0;
    const auto reader = platform::cd::AudioCDReader::createReaderForName(narrow(path));
    if (!reader)
        return 0;
    const auto toc = reader->getTableOfContents();
    return ComputeCDDBID(toc.trackStartLba, toc.leadoutLba);
}

// Packs the digit sum of the start seconds, the playing time and the track count into one number.
// Starts 150 and 15150 with lead-out 30150 lie at 2, 202 and 402 seconds: digit sum 2 + 4 = 6,
// time 400, 2 tracks, giving 0x06019002.
unsigned CDiscUtilMac::ComputeCDDBID(const std::vector<int>& trackStartBlocks, int leadoutBlock)
{
    constexpr int kBlocksPerSecond = 75;
    unsigned n = 0;
    for (const int start : trackStartBlocks)
    {
        if (start < kBlocksPerSecond)
            continue;
        for (int seconds = start / kBlocksPerSecond; seconds > 0; seconds /= 10)
            n += static_cast<unsigned>(seconds % 10);
    }
    if (n == 0 || trackStartBlocks.empty())
        return 0;
    // Both positions are cut to whole seconds before subtracting, so blocks 149 and 150 count as
    // one second apart. The packed fields stay separate only while the time is 0 to 65535 and
    // there are at most 255 tracks.
    const unsigned t = static_cast<unsigned>(leadoutBlock / kBlocksPerSecond - trackStartBlocks.front() / kBlocksPerSecond);
    return ((n % 255) << 24) | (t << 8) | static_cast<unsigned>(trackStartBlocks.size());
}
