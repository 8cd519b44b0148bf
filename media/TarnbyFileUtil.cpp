/*
 * Opens the tag with the 2.4 reader to learn its version, then returns that probe or opens the
 * matching older reader in its place.
 */
#include "media/TarnbyFileUtil.h"

#include "media/ID3v2Read.h"

#include <memory>

CID3v2Read* TarnbyFileUtil::CreateID3v2ReadObject(const wchar_t* path, long long offset)
{
    auto probe = std::make_unique<CID3v2_4Read>();
    if (probe->OpenFile(path, offset) != 0)
        return nullptr;
    std::unique_ptr<CID3v2Read> reader;
    switch (probe->GetID3v2Version())
    {
    case 0x0200: reader = std::make_unique<CID3v2Read>(); break;
    case 0x0300: reader = std::make_unique<CID3v2_3Read>(); break;
    default: return probe.release();
    }
    // The probe goes before the path is opened again.
    probe.reset();
    reader->OpenFile(path, offset);
    return reader.release();
}
