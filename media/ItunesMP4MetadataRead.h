#pragma once

#include <memory>
#include <string>
#include <vector>

class CBinaryFile64;

class CMP4Format
{
public:
    virtual ~CMP4Format() = default;
};

// Reads the item list of an MP4 file (moov / udta / meta / ilst): nine texts
// and the cover picture. Every atom size is checked against its parent's and
// against the bytes in the file; a malformed atom ends the reading, keeping
// what was read before it.
class ItunesMP4MetadataRead : public CMP4Format
{
public:
    struct Picture
    {
        int type = 0; // 13 JPEG, 14 PNG, 0 none
        std::vector<unsigned char> data;
    };

    ItunesMP4MetadataRead();
    ~ItunesMP4MetadataRead() override;

    // False when the file cannot be opened; otherwise true, whether or not
    // metadata was found (FoundMetadata).
    bool OpenFile(const wchar_t* path);
    void CloseFile();
    bool FoundMetadata() const { return m_bFound; }

    void GetTitle(std::string* text) const { *text = m_sTitle; }
    void GetAlbum(std::string* text) const { *text = m_sAlbum; }
    void GetArtist(std::string* text) const { *text = m_sArtist; }
    void GetYear(std::string* text) const { *text = m_sYear; }
    void GetLyrics(std::string* text) const { *text = m_sLyrics; }
    void GetGenre(std::string* text) const { *text = m_sGenre; }
    void GetComposer(std::string* text) const { *text = m_sComposer; }
    void GetTrkNum(std::string* text) const { *text = m_sTrackNumber; }
    void GetDiscNum(std::string* text) const { *text = m_sDiscNumber; }
    void GetPicture(Picture& picture) const { picture = m_Picture; }

private:
    struct Atom
    {
        long long size = 0; // whole atom, header included
        char type[4] = {};
        long long bodyStart = 0;
    };

    bool SetupMetaData();
    bool ReadAtomHeader(Atom& atom);
    // Walks the children in count bytes of a parent; false on a malformed child.
    template <typename Visit>
    bool WalkChildren(long long count, Visit visit);
    bool ReadMoov(long long count);
    bool ReadUdta(long long count);
    bool ReadMeta(long long count);
    bool ReadIlst(long long count);
    // The first "data" child whose type the predicate accepts.
    bool ReadFirstData(long long count, bool (*accepts)(unsigned char type), std::vector<unsigned char>& bytes,
                       unsigned char& type);
    bool ReadTextItem(long long count, std::string& text);
    bool ReadPictureItem(long long count);
    bool ReadBytes(long long count, std::vector<unsigned char>& bytes);

    std::unique_ptr<CBinaryFile64> m_pFile;
    std::string m_sTitle, m_sAlbum, m_sArtist, m_sYear, m_sLyrics, m_sGenre, m_sTrackNumber, m_sDiscNumber,
        m_sComposer;
    Picture m_Picture;
    bool m_bFound = false;
};
