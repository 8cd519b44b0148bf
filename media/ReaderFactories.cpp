/*
 * Opens an audio or image file by trying readers in turn and keeping the first whose OpenFile
 * returns 0. The public functions differ in their lists of extensions and makers, and they share
 * one template that filters by the lowered extension, makes a reader, tries it and destroys it on
 * failure. List order is therefore priority. The caller owns the result, and null means that no
 * reader opened the path.
 */
#include "media/ReaderFactories.h"

#include "app/core/FileUtil.h"
#include "foundation/TextUtil.h"
#include "media/AiffFileRead.h"
#include "media/AudioCDRead.h"
#include "media/CAExtAudioFileRead.h"
#include "media/ImageFileRead.h"
#include "media/TarnbyFileUtil.h"
#include "media/WavFileRead.h"

#include <algorithm>
#include <functional>
#include <vector>
#include <memory>
#include <string>

namespace
{
constexpr unsigned kExtensionCapacity = 128;

// Both buffers have the same capacity, so the lowered text fits wherever the extension did.
std::wstring lowerExtension(const wchar_t* path)
{
    wchar_t extension[kExtensionCapacity] = {};
    CFileUtil::FilePathToExtension(path, extension, kExtensionCapacity);
    wchar_t lower[kExtensionCapacity] = {};
    CTextUtil::ToLower(extension, lower);
    return lower;
}

// A reader tried for the extensions named (every extension when the list
// is empty): made, opened, and kept only when it opens.
template <typename Base>
struct Candidate
{
    // Compared exactly with the lowered extension, so entries must be written in lower case.
    std::vector<std::wstring> extensions;
    std::function<Base*()> make;
};

// A null or empty path returns before a reader is made. With the extension "mp3", for example,
// CreateAudioFileReadObject passes over its CD, WAV and AIFF entries and makes just the compressed
// reader.
template <typename Base>
Base* firstThatOpens(const wchar_t* path, const std::vector<Candidate<Base>>& candidates)
{
    if (path == nullptr || *path == 0)
        return nullptr;
    const std::wstring extension = lowerExtension(path);
    for (const auto& candidate : candidates)
    {
        if (!candidate.extensions.empty()
            && std::find(candidate.extensions.begin(), candidate.extensions.end(), extension)
                   == candidate.extensions.end())
            continue;
        // Owned here until it opens, so a reader that fails is destroyed before the next candidate
        // touches the file.
        std::unique_ptr<Base> reader(candidate.make());
        if (reader->OpenFile(path) == 0)
            return reader.release();
    }
    return nullptr;
}

// The flag is set before the reader is handed back, and so before firstThatOpens calls OpenFile on
// it.
template <typename Reader>
CAudioFileReadBase* skippingMetadata(bool skip)
{
    auto* reader = new Reader();
    reader->m_bSkipMetadata = skip;
    return reader;
}

CAudioFileReadBase* compressedReader(bool skipMetadata)
{
    auto* reader = new CAExtAudioFileRead(true);
    reader->m_bSkipMetadata = skipMetadata;
    return reader;
}

const std::vector<std::wstring> kAnyExtension;
const std::vector<std::wstring> kCompressed = { L"mp3", L"m4a", L"mp4", L"aac", L"" };
const std::vector<std::wstring> kWav = { L"wav", L"" };
const std::vector<std::wstring> kAiff = { L"aif", L"aiff", L"" };
} // namespace

CAudioPlayerInput* TUCreateAudioPlayerInput(const wchar_t* path)
{
    // By content: every reader is tried whatever the name says.
    static const std::vector<Candidate<CAudioFileReadBase>> kCandidates = {
        { kAnyExtension, [] { return compressedReader(false); } },
        { kAnyExtension, [] { return new CWavFileRead(); } },
        { kAnyExtension, [] { return new CAiffFileRead(); } },
        { kAnyExtension, [] { return new CAifcSowtFileRead(); } },
    };
    return firstThatOpens(path, kCandidates);
}

CImageFileReadBase* TarnbyFileUtil::CreateImageFileReadObject(const wchar_t* path)
{
    // The attached picture reader accepts any extension and stands before the image readers, so a
    // "jpg" path goes through it first and reaches CJpegFileRead when it fails.
    static const std::vector<Candidate<CImageFileReadBase>> kCandidates = {
        { { L"flac", L"fla" }, [] { return new CFlacPictureRead(); } },
        { kAnyExtension, [] { return new CAudioFileAttachedPictureRead(); } },
        { { L"jpg", L"jpeg", L"" }, [] { return new CJpegFileRead(); } },
        { { L"png", L"" }, [] { return new CPngFileRead(); } },
        { { L"gif", L"" }, [] { return new CGifFileRead(); } },
    };
    return firstThatOpens(path, kCandidates);
}

CAudioFileReadBase* TarnbyFileUtil::CreateAudioFileWithAttachedPictureReadObject(const wchar_t* path)
{
    static const std::vector<Candidate<CAudioFileReadBase>> kCandidates = {
        { kWav, [] { return new CWavFileRead(); } },
        { kAiff, [] { return new CAiffFileRead(); } },
        { kAiff, [] { return new CAifcSowtFileRead(); } },
        { kCompressed, [] { return compressedReader(false); } },
    };
    return firstThatOpens(path, kCandidates);
}

CAudioFileReadBase* TarnbyFileUtil::CreateAudioFileReadObject(const wchar_t* path, bool withoutMetadata)
{
    // Built anew for each call, unlike the static lists above: the lambdas capture
    // withoutMetadata, and a static list would keep the first call's value.
    const std::vector<Candidate<CAudioFileReadBase>> candidates = {
        { { L"" }, [=] { return new CAudioCDRead(!withoutMetadata); } },
        { { L"wav", L"bwf", L"" }, [] { return new CBwfFileRead(); } },
        { kWav, [] { return new CWavFileRead(); } },
        { kAiff, [] { return new CAiffFileRead(); } },
        { kAiff, [=] { return skippingMetadata<CAifcSowtFileRead>(withoutMetadata); } },
        { kCompressed, [=] { return compressedReader(withoutMetadata); } },
    };
    return firstThatOpens(path, candidates);
}
