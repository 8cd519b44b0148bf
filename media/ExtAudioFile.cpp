/*
 * Opens a compressed song's decoder and holds it for the song reader; the factory hands out only
 * files whose decoder opened.
 */
#include "media/ExtAudioFile.h"

#include "platform/codec/AudioFileDecoder.h"

CExtAudioFile::Factory::Factory(const wchar_t* path) : m_sPath(path != nullptr ? path : L"") {}

CAbstractFile* CExtAudioFile::Factory::create()
{
    auto* file = new CExtAudioFile();
    if (file->Open(m_sPath.c_str()) == -1)
    {
        delete file;
        return nullptr;
    }
    return file;
}

CExtAudioFile::CExtAudioFile() : CAbstractFile(false) {}

CExtAudioFile::~CExtAudioFile() = default;

int CExtAudioFile::Close()
{
    m_pDecoder.reset();
    return 0;
}

int CExtAudioFile::Open(const wchar_t* path)
{
    Close();
    m_sPath = path != nullptr ? path : L"";
    // A null path was turned into an empty one, which fails here without reaching the decoder.
    if (!m_sPath.empty())
        m_pDecoder = platform::codec::AudioFileDecoder::open(GetFilePath().c_str());
    if (m_pDecoder == nullptr)
    {
        Close();
        return -1;
    }
    return 0;
}
