#pragma once

#include <memory>
#include <vector>

class CAudioFileReadBase;
class CBinaryFile64;
class CID3v2_3Create;
class MetadataTag;

// A song's picture loaded from the path that names it: an audio file with an
// attached picture, or a JPEG or PNG file.
class CImageFileReadBase
{
public:
    // Pictures are loaded whole into memory; a larger one is refused.
    static constexpr unsigned kMaxImageSize = 16u * 1024u * 1024u;

    CImageFileReadBase() = default;
    virtual ~CImageFileReadBase();
    CImageFileReadBase(const CImageFileReadBase&) = delete;
    CImageFileReadBase& operator=(const CImageFileReadBase&) = delete;

    // 0 success, 2 failure.
    virtual int OpenFile(const wchar_t* path) = 0;
    virtual void CloseFile() {}
    virtual unsigned GetImageSize() = 0;
    // The bytes loaded (0 when there is nothing to load).
    virtual unsigned LoadImage() = 0;

    const unsigned char* GetImagePtr() const { return m_aImage.empty() ? nullptr : m_aImage.data(); }
    void DestroyImage() { std::vector<unsigned char>().swap(m_aImage); }

protected:
    std::vector<unsigned char> m_aImage;
};

class CStandardImageFileReadBase : public CImageFileReadBase
{
public:
    ~CStandardImageFileReadBase() override;
    void CloseFile() override;
    unsigned GetImageSize() override;
    unsigned LoadImage() override;

protected:
    // Opens the path and hands its first count bytes (or fewer) to accept;
    // closes again unless accept takes them and the file is small enough.
    int OpenChecked(const wchar_t* path, unsigned count, bool (*accept)(const unsigned char*, long long));

    std::unique_ptr<CBinaryFile64> m_pFile;
};

class CJpegFileRead : public CStandardImageFileReadBase
{
public:
    int OpenFile(const wchar_t* path) override;
};

class CPngFileRead : public CStandardImageFileReadBase
{
public:
    int OpenFile(const wchar_t* path) override;
};

class CGifFileRead : public CStandardImageFileReadBase
{
public:
    int OpenFile(const wchar_t* path) override;
};

// The picture attached to an audio file's tag.
class CAudioFileAttachedPictureRead : public CImageFileReadBase
{
public:
    CAudioFileAttachedPictureRead();
    ~CAudioFileAttachedPictureRead() override;
    int OpenFile(const wchar_t* path) override;
    void CloseFile() override;
    unsigned GetImageSize() override;
    unsigned LoadImage() override;

private:
    std::unique_ptr<CAudioFileReadBase> m_pReader;
};

// The picture in a FLAC file's metadata blocks: the front cover, else the
// first picture.
class CFlacPictureRead : public CImageFileReadBase
{
public:
    int OpenFile(const wchar_t* path) override;
    void CloseFile() override;
    unsigned GetImageSize() override { return static_cast<unsigned>(m_aFound.size()); }
    unsigned LoadImage() override;

private:
    std::vector<unsigned char> m_aFound;
};

// An ID3v2.3 tag of the record's texts and web pages, with the picture that
// its PictureFile names as front cover when that loads; for the writers.
void CreateID3v2TagOfRecord(const MetadataTag& record, CID3v2_3Create& tag);
