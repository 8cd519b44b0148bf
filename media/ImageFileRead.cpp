#include "media/ImageFileRead.h"

#include "app/core/FileUtil.h"
#include "media/AudioFileReadBase.h"
#include "media/BinaryFile64.h"
#include "media/ID3v2_3Create.h"
#include "media/MetadataTag.h"
#include "media/TarnbyFileUtil.h"

CImageFileReadBase::~CImageFileReadBase() = default;

CStandardImageFileReadBase::~CStandardImageFileReadBase() = default;

void CStandardImageFileReadBase::CloseFile()
{
    m_pFile.reset();
    DestroyImage();
}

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
    m_pFile->Seek(0, 0);
    const unsigned got = m_pFile->Read(m_aImage.data(), size);
    m_aImage.resize(got);
    return got;
}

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
        const unsigned got = m_pFile->Read(head, count);
        const long long size = m_pFile->GetFileSize();
        if (accept(head, got) && size <= kMaxImageSize)
            return 0;
    }
    CloseFile();
    return 2;
}

int CJpegFileRead::OpenFile(const wchar_t* path) { return OpenChecked(path, 10, &CImageUtil::IsJPEG); }

int CPngFileRead::OpenFile(const wchar_t* path) { return OpenChecked(path, 4, &CImageUtil::IsPNG); }

CAudioFileAttachedPictureRead::CAudioFileAttachedPictureRead() = default;
CAudioFileAttachedPictureRead::~CAudioFileAttachedPictureRead() = default;

int CAudioFileAttachedPictureRead::OpenFile(const wchar_t* path)
{
    CloseFile();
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
    if (const unsigned loaded = picture->LoadImage(); loaded > 0)
        tag.SetImageFrontCover(picture->GetImagePtr(), loaded);
}
