#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform::cd
{
class CdText;
}

// The platform side of the CD-Text reader: the blocks of a disc, their
// language codes and the texts they hold.
class CCdTextInfoReadImp
{
public:
    virtual ~CCdTextInfoReadImp() = default;
    // 0 when CD-Text was read, 1 otherwise.
    virtual int OpenDrive(const wchar_t* path) = 0;
    virtual void CloseDrive() = 0;
    // Characters written into buffer (at most size - 1, terminated); 0 for a
    // block beyond the disc's or one without a usable text.
    virtual unsigned GetTitle(wchar_t* buffer, unsigned size, int block, int track) = 0;
    virtual unsigned GetPerformer(wchar_t* buffer, unsigned size, int block, int track) = 0;
    virtual int GetLanguageCode(int block) = 0;
};

// The implementation over the CD layer, which fetches a drive's raw packs or
// an image's texts and decodes their character sets.
class CCdTextInfoReadImpMac : public CCdTextInfoReadImp
{
public:
    CCdTextInfoReadImpMac();
    ~CCdTextInfoReadImpMac() override;

    int OpenDrive(const wchar_t* path) override;
    void CloseDrive() override;
    unsigned GetTitle(wchar_t* buffer, unsigned size, int block, int track) override;
    unsigned GetPerformer(wchar_t* buffer, unsigned size, int block, int track) override;
    int GetLanguageCode(int block) override;

private:
    unsigned GetText(wchar_t* buffer, unsigned size, int block, int track, bool title);

    std::unique_ptr<platform::cd::CdText> m_pBlocks;
    std::vector<int> m_aLanguageCodes;
};

// The title and performer of a disc or a track in the language block that
// suits the user: Japanese for a user whose first language is Japanese,
// otherwise English, with the English block as fallback.
class CCdTextInfoRead
{
public:
    static constexpr int kLanguageEnglish = 9;
    static constexpr int kLanguageJapanese = 105;

    CCdTextInfoRead();
    explicit CCdTextInfoRead(std::unique_ptr<CCdTextInfoReadImp> implementation);
    virtual ~CCdTextInfoRead();
    CCdTextInfoRead(const CCdTextInfoRead&) = delete;
    CCdTextInfoRead& operator=(const CCdTextInfoRead&) = delete;

    int OpenDrive(const wchar_t* path);
    void CloseDrive();
    // Track 0 is the disc itself.
    unsigned GetTitle(wchar_t* buffer, unsigned size, int track);
    unsigned GetPerformer(wchar_t* buffer, unsigned size, int track);

    int GetPreferredLanguage() const { return m_iPreferredLanguage; }
    int GetPrimaryBlock() const { return m_ucPrimaryBlock; }
    int GetFallbackBlock() const { return m_ucFallbackBlock; }

private:
    using Question = unsigned (CCdTextInfoReadImp::*)(wchar_t*, unsigned, int, int);
    unsigned Ask(Question question, wchar_t* buffer, unsigned size, int track);

    std::unique_ptr<CCdTextInfoReadImp> m_pImp;
    int m_iPreferredLanguage;
    unsigned char m_ucPrimaryBlock = 0;
    unsigned char m_ucFallbackBlock = 0;
};

// The paths of a CD and its disc identifier. A CD's volume path is its name
// in the CD layer (a device or an image path).
class CDiscUtilMac
{
public:
    CDiscUtilMac() = delete;

    // The path without a leading "/Volumes/"; the whole path otherwise.
    static std::wstring GetVolumeName(const wchar_t* path);
    // Where the disc's table of contents is read: the path itself when it
    // names a disc, otherwise empty.
    static std::wstring GetTocPath(const wchar_t* path);
    // The CDDB (freedb) identifier of the disc; 0 when it cannot be made.
    static unsigned GetCDDBID(const wchar_t* path);
    // The identifier of track starts and a lead-out in blocks of 1/75 s.
    static unsigned ComputeCDDBID(const std::vector<int>& trackStartBlocks, int leadoutBlock);
};
