/*
 * Checks which reader class the factories choose for a file, from its extension, its content or
 * both. Small WAV, AIFF and picture files are written into a temporary folder under fitting or
 * misleading names, and the tests look at the type or format name of the reader that comes back.
 * The image and audio file factories refuse a known extension with the wrong content, whereas the
 * player factory goes by content alone. Another test writes a WAV with an embedded picture and
 * reads it back through the image factory.
 */
#include "media/AiffFileRead.h"
#include "media/CAExtAudioFileRead.h"
#include "media/ImageFileRead.h"
#include "media/ReaderFactories.h"
#include "media/TarnbyFileUtil.h"
#include "media/WavFileRead.h"
#include "media/WavFileWrite.h"
#include "tests/media/MediaFixtures.h"
#include "tests/media/PcmFileBytes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <memory>

using namespace tumbra::test;

namespace
{
// Just the first bytes of each format, not pictures that could be decoded. That is enough because
// the readers check the signature and hand out the raw bytes.
const Bytes kJpeg = { 0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0, 1, 2, 3 };
const Bytes kPng = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D, 'I', 'H', 'D', 'R' };

Bytes wavWith(std::initializer_list<Bytes> extra)
{
    Bytes file = riffFile({ fmtChunk({}), riffChunk("data", pcm16Frames(8)) });
    // The extras follow the data chunk and are not counted in the RIFF size, which is already
    // written. A reader finds them only if it looks past that size.
    for (const auto& chunk : extra)
        file.insert(file.end(), chunk.begin(), chunk.end());
    return file;
}

// 602 bytes is the fixed part of a "bext" chunk, without any coding history.
Bytes bextChunk() { return riffChunk("bext", Bytes(602, 0)); }

// A null reader also gives false, as the cast of a null pointer stays null.
template <typename Reader, typename Base>
bool is(const std::unique_ptr<Base>& reader)
{
    return dynamic_cast<const Reader*>(reader.get()) != nullptr;
}

// A short WAV file (an empty data chunk does not open) with the picture
// the record names.
void writeSong(const std::wstring& path, const std::wstring& picture)
{
    // An ASSERT failing in here ends only this helper, and the calling test goes on. It also
    // requires the void return type.
    CWavFileWrite writer;
    ASSERT_EQ(writer.OpenFile(path.c_str(), 44100, 16, 2, 0), 0);
    int left[4] = {}, right[4] = {};
    int* planes[2] = { left, right };
    writer.WriteAudioData(planes, 4);
    // Set after the samples but before the writer is destroyed. The record is used when the file
    // is closed, so this is still in time.
    writer.GetMetadataTagPtr()->SetMetadataTextW(MetadataTag::PictureFile, picture, false);
}

using Picture = std::unique_ptr<CImageFileReadBase>;
using Audio = std::unique_ptr<CAudioFileReadBase>;
} // namespace

TEST(PictureReaders, ChooseByExtensionAndSignature)
{
    TempFolder folder;
    EXPECT_FALSE(Picture(TarnbyFileUtil::CreateImageFileReadObject(writeTemp(folder, "photo.png", kJpeg).c_str())))
        << "a JPEG named .png";
    // Three bytes are fewer than a PNG signature has, so the check must cope with a short file.
    EXPECT_FALSE(Picture(TarnbyFileUtil::CreateImageFileReadObject(writeTemp(folder, "tiny.png", { 0x89, 'P', 'N' }).c_str())));
    EXPECT_FALSE(Picture(TarnbyFileUtil::CreateImageFileReadObject(L"")));

    // Without an extension the signature alone decides.
    const Picture jpeg(TarnbyFileUtil::CreateImageFileReadObject(writeTemp(folder, "noextension", kJpeg).c_str()));
    ASSERT_TRUE(jpeg);
    EXPECT_TRUE(is<CJpegFileRead>(jpeg));
    // LoadImage fills the buffer that GetImagePtr returns, so it has to come first.
    ASSERT_EQ(jpeg->LoadImage(), kJpeg.size());
    EXPECT_EQ(Bytes(jpeg->GetImagePtr(), jpeg->GetImagePtr() + kJpeg.size()), kJpeg);

    const Picture png(TarnbyFileUtil::CreateImageFileReadObject(writeTemp(folder, "cover.PNG", kPng).c_str()));
    ASSERT_TRUE(png);
    EXPECT_TRUE(is<CPngFileRead>(png));

    // Pictures load whole into memory: one past 16 MiB is refused.
    const std::string huge = (folder.path() + "/huge.png").toStdString();
    // Starts with a valid signature, so only the size can be the reason for refusal. Growing the
    // file with ftruncate sets its length without writing 16 MiB.
    const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_EQ(::write(fd, kPng.data(), kPng.size()), static_cast<ssize_t>(kPng.size()));
    ASSERT_EQ(::ftruncate(fd, CImageFileReadBase::kMaxImageSize + 1), 0);
    ::close(fd);
    CPngFileRead reader;
    EXPECT_EQ(reader.OpenFile(std::wstring(huge.begin(), huge.end()).c_str()), 2);
}

TEST(PictureReaders, TheWritersEmbedThePictureTheRecordNames)
{
    TempFolder folder;
    const auto cover = writeTemp(folder, "cover.jpg", kJpeg);
    const std::wstring song = (folder.path() + "/song.wav").toWideCharPointer();
    writeSong(song, cover);
    const Picture attached(TarnbyFileUtil::CreateImageFileReadObject(song.c_str()));
    ASSERT_TRUE(attached);
    EXPECT_TRUE(is<CAudioFileAttachedPictureRead>(attached));
    // The size is known before the picture is loaded.
    ASSERT_EQ(attached->GetImageSize(), kJpeg.size());
    ASSERT_EQ(attached->LoadImage(), kJpeg.size());
    EXPECT_EQ(Bytes(attached->GetImagePtr(), attached->GetImagePtr() + kJpeg.size()), kJpeg);

    // A WAV whose tag has no picture opens, with nothing to load.
    const std::wstring plain = (folder.path() + "/plain.wav").toWideCharPointer();
    writeSong(plain, L"");
    const Picture none(TarnbyFileUtil::CreateImageFileReadObject(plain.c_str()));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->GetImageSize(), 0u);
    EXPECT_EQ(none->LoadImage(), 0u);
    EXPECT_EQ(none->GetImagePtr(), nullptr);
}

TEST(ReaderFactories, CreateAudioFileReadObjectGoesByTheExtension)
{
    TempFolder folder;
    const Bytes wav = wavWith({});
    const Bytes broadcast = wavWith({ bextChunk() });
    const Bytes aiff = iffFile("AIFF", { commChunk(2, 8, 16), ssndChunk(0, pcm16FramesBigEndian(8)) });
    struct Case
    {
        const char* name;
        const Bytes* content;
        const char* format; // null: nothing opens
    };
    // The name picks the reader and the content must suit it: ".bwf" needs a "bext" chunk, while
    // ".wav" takes both kinds and reports which one it found. WAV data named ".flac" or ".mp3"
    // opens nothing, but without an extension it is recognized.
    const Case cases[] = {
        { "upper.WAV", &wav, "WAV" },    { "broadcast.wav", &broadcast, "BWF" }, { "broadcast.bwf", &broadcast, "BWF" },
        { "plain.bwf", &wav, nullptr },  { "song.flac", &wav, nullptr },         { "noextension", &wav, "WAV" },
        { "song.aif", &aiff, "AIFF" },   { "song.mp3", &wav, nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Audio reader(TarnbyFileUtil::CreateAudioFileReadObject(writeTemp(folder, c.name, *c.content).c_str(), false));
        // Compares both ways: a reader where none is expected fails as well.
        ASSERT_EQ(reader != nullptr, c.format != nullptr);
        if (reader)
        {
            EXPECT_STREQ(reader->GetFormatUniqueID(), c.format);
        }
    }
    EXPECT_FALSE(Audio(TarnbyFileUtil::CreateAudioFileReadObject(L"", false)));
    EXPECT_FALSE(Audio(TarnbyFileUtil::CreateAudioFileReadObject((folder.path() + "/gone.wav").toWideCharPointer(), true)));
}

TEST(ReaderFactories, ThePlayersOpenSongsByContent)
{
    TempFolder folder;
    const std::string mp3 = mediaFixture("plain.mp3", "lame --quiet -b 128 {wav} {out}");
    ASSERT_FALSE(mp3.empty());
    const juce::File disguised = folder.child("really-an-mp3.wav");
    // Copied so that the cached fixture keeps its name and stays usable for other tests.
    ASSERT_TRUE(juce::File(mp3).copyFileTo(disguised));

    const std::unique_ptr<CAudioPlayerInput> compressed(
        TUCreateAudioPlayerInput(disguised.getFullPathName().toWideCharPointer()));
    EXPECT_NE(dynamic_cast<CAExtAudioFileRead*>(compressed.get()), nullptr);

    // The same kind of content gave "BWF" in the test above. The player factory reports "WAV"
    // despite the "bext" chunk.
    const std::unique_ptr<CAudioPlayerInput> wav(
        TUCreateAudioPlayerInput(writeTemp(folder, "song.aif", wavWith({ bextChunk() })).c_str()));
    EXPECT_STREQ(dynamic_cast<CAudioFileReadBase&>(*wav).GetFormatUniqueID(), "WAV") << "content wins over the name";

    // "sowt" marks little-endian samples inside an AIFC file, hence the little-endian frames in an
    // IFF chunk.
    const std::unique_ptr<CAudioPlayerInput> sowt(TUCreateAudioPlayerInput(
        writeTemp(folder, "track",
                  iffFile("AIFC", { commChunk(2, 8, 16, kRate44100, "sowt"), ssndChunk(0, pcm16Frames(8)) }))
            .c_str()));
    EXPECT_NE(dynamic_cast<CAifcSowtFileRead*>(sowt.get()), nullptr);

    EXPECT_EQ(TUCreateAudioPlayerInput((folder.path() + "/missing.wav").toWideCharPointer()), nullptr);
    EXPECT_EQ(TUCreateAudioPlayerInput(L""), nullptr);
}
