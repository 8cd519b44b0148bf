/*
 * Brings a picture's bytes into m_aImage from an image file, a FLAC block or an audio file's tag,
 * and adds such a picture to an ID3v2.3 tag. OpenFile comes first and checks the source, then
 * LoadImage fills the buffer that GetImagePtr exposes. The standard and attached readers keep
 * their source open and read it on each load, while the FLAC reader extracts the picture during
 * OpenFile and later copies it. CloseFile drops both source and loaded bytes.
 */
#include "media/ImageFileRead.h"

#include "app/core/FileUtil.h"
#include "media/AudioFileReadBase.h"
#include "media/BinaryFile64.h"
#include "media/ID3v2_3Create.h"
#include "media/MetadataTag.h"
#include "media/TarnbyFileUtil.h"

#include <juce_core/juce_core.h>

#include <cstring>

CImageFileReadBase::~CImageFileReadBase() = default;

// Defined here, where CBinaryFile64 is a complete type, as the unique_ptr member needs for
// deleting it.
CStandardImageFileReadBase::~CStandardImageFileReadBase() = default;

void CStandardImageFileReadBase::CloseFile()
{
    m_pFile.reset();
    DestroyImage();
}

// 0 stands for no file, an empty one or one above 16 MiB, so LoadImage has one value to test.
unsigned CStandardImageFileReadBase::GetImageSize()
{
    if (!m_pFile)
        return 0;
    const long long size = m_pFile->GetFileSize();
    return size > 0 && size <= kMaxImageSize ? static_cast<unsigned>(size) : 0;
}

unsigned CStandardImageFileReadBase::LoadImage()
{
    DestroyImage();
    const unsigned size = GetImageSize();
    if (size == 0)
        return 0;
    m_aImage.resize(size);
    // OpenChecked has already read the first bytes, so the position must go back to the start.
    m_pFile->Seek(0, 0);
    const unsigned got = m_pFile->Read(m_aImage.data(), size);
    // After a short read the buffer shrinks to what arrived, keeping its size equal to the
    // returned count.
    m_aImage.resize(got);
    return got;
}

// On success the file stays open for LoadImage; each failure ends closed with 2. The count must
// not exceed the 16 bytes of head.
int CStandardImageFileReadBase::OpenChecked(const wchar_t* path, unsigned count,
                                            bool (*accept)(const unsigned char*, long long))
{
    CloseFile();
    if (path == nullptr)
        return 2;
    m_pFile = std::make_unique<CBinaryFile64>(false);
    unsigned char head[16] = {};
    if (m_pFile->Open(path) >= 0)
    {
        // A file shorter than count passes its real length, so accept can tell read bytes from the
        // zero filling.
        const unsigned got = m_pFile->Read(head, count);
        const long long size = m_pFile->GetFileSize();
        if (accept(head, got) && size <= kMaxImageSize)
            return 0;
    }
    CloseFile();
    return 2;
}

// Walks the metadata blocks in file order. A damaged or cut block ends the walk, but a picture
// found before it still makes the result 0.
int CFlacPictureRead::OpenFile(const wchar_t* path)
{
    CloseFile();
    if (path == nullptr)
        return 2;
    juce::FileInputStream in { juce::File(juce::String(path)) };
    char magic[4] = {};
    if (!in.openedOk() || in.read(magic, 4) != 4 || std::memcmp(magic, "fLaC", 4) != 0)
        return 2;
    const auto word = [](const unsigned char* p) {
        return (static_cast<juce::uint32>(p[0]) << 24) | (static_cast<juce::uint32>(p[1]) << 16)
               | (static_cast<juce::uint32>(p[2]) << 8) | p[3];
    };
    for (bool last = false; !last;)
    {
        unsigned char header[4];
        if (in.read(header, 4) != 4)
            break;
        // The top bit marks the last block, the other seven give the type, and three bytes the
        // length: 86 00 01 00 is a last block of type 6 with 256 bytes.
        last = (header[0] & 0x80) != 0;
        const int type = header[0] & 0x7F;
        const juce::uint32 length = (static_cast<juce::uint32>(header[1]) << 16) | (header[2] << 8) | header[3];
        if (type != 6)
        {
            if (!in.setPosition(in.getPosition() + length))
                break;
            continue;
        }
        if (length > kMaxImageSize + 4096u)
            break;
        std::vector<unsigned char> block(length);
        if (in.read(block.data(), static_cast<int>(length)) != static_cast<int>(length))
            break;
        // type, MIME text, description text, four numbers, then the bytes;
        // every length is checked against what the block holds.
        std::size_t at = 0;
        // Moves at forward only when n bytes remain, so a number just taken lies at at - 4.
        const auto take = [&](std::size_t n) { return at + n <= block.size() ? (at += n, true) : false; };
        if (!take(4))
            break;
        const juce::uint32 pictureType = word(block.data());
        // The order matters: each length is read only after its four bytes were taken. With MIME
        // text "image/png" and no description, at goes 4, 8, 17, 21, 21, 37, 41, and the picture
        // starts at 41.
        if (!take(4) || !take(word(block.data() + at - 4)) || !take(4) || !take(word(block.data() + at - 4))
            || !take(16) || !take(4))
            break;
        const juce::uint32 size = word(block.data() + at - 4);
        if (size == 0 || size > block.size() - at)
            break;
        // The first picture is a fallback that a type 3 picture replaces. Types 4, 0, 3 yield the
        // third; types 4, 0 yield the first.
        if (m_aFound.empty() || pictureType == 3)
            m_aFound.assign(block.begin() + static_cast<std::ptrdiff_t>(at),
                            block.begin() + static_cast<std::ptrdiff_t>(at + size));
        if (pictureType == 3)
            break;
    }
    return m_aFound.empty() ? 2 : 0;
}

void CFlacPictureRead::CloseFile()
{
    m_aFound.clear();
    DestroyImage();
}

unsigned CFlacPictureRead::LoadImage()
{
    // A copy, so the picture can be loaded again after DestroyImage.
    m_aImage = m_aFound;
    return static_cast<unsigned>(m_aImage.size());
}

// The leading bytes decide, not the file extension; each format hands its test a different number
// of them.
int CJpegFileRead::OpenFile(const wchar_t* path) { return OpenChecked(path, 10, &CImageUtil::IsJPEG); }

int CPngFileRead::OpenFile(const wchar_t* path) { return OpenChecked(path, 4, &CImageUtil::IsPNG); }

int CGifFileRead::OpenFile(const wchar_t* path) { return OpenChecked(path, 6, &CImageUtil::IsGIF); }

CAudioFileAttachedPictureRead::CAudioFileAttachedPictureRead() = default;
CAudioFileAttachedPictureRead::~CAudioFileAttachedPictureRead() = default;

int CAudioFileAttachedPictureRead::OpenFile(const wchar_t* path)
{
    CloseFile();
    // m_pReader takes ownership of the returned object; null means failure.
    m_pReader.reset(TarnbyFileUtil::CreateAudioFileWithAttachedPictureReadObject(path));
    return m_pReader ? 0 : 2;
}

void CAudioFileAttachedPictureRead::CloseFile()
{
    m_pReader.reset();
    DestroyImage();
}

unsigned CAudioFileAttachedPictureRead::GetImageSize()
{
    if (!m_pReader)
        return 0;
    const unsigned size = m_pReader->GetAttachedPictureSize();
    // An oversized picture reports 0, which makes LoadImage return before it allocates.
    return size <= kMaxImageSize ? size : 0;
}

unsigned CAudioFileAttachedPictureRead::LoadImage()
{
    DestroyImage();
    const unsigned size = GetImageSize();
    if (size == 0)
        return 0;
    m_aImage.resize(size);
    const unsigned got = m_pReader->ReadAttachedPicture(m_aImage.data(), size);
    m_aImage.resize(got);
    return got;
}

// The picture is optional: when it is missing or does not load, the tag keeps its texts and links.
void CreateID3v2TagOfRecord(const MetadataTag& record, CID3v2_3Create& tag)
{
    record.ExportID3v2TextFrames(tag);
    record.ExportID3v2URLLinkFrames(tag);
    const auto& picturePath = record.GetMetadataTextW(MetadataTag::PictureFile);
    if (picturePath.empty())
        return;
    std::unique_ptr<CImageFileReadBase> picture(TarnbyFileUtil::CreateImageFileReadObject(picturePath.c_str()));
    if (!picture || picture->GetImageSize() == 0)
        return;
    // The pointer leads into picture's own buffer, so the frame is written while picture is alive.
    // The loaded count is passed because it can be smaller than GetImageSize.
    if (const unsigned loaded = picture->LoadImage(); loaded > 0)
        tag.SetImageFrontCover(picture->GetImagePtr(), loaded);
}
