/*
 * Checks how the media classes move through a file on disk and how the write buffer grows in
 * memory. The chunk tests build small images with riffChunk, save them in a temporary folder and
 * start behind the 12-byte RIFF header where there is one. A successful search leaves the position
 * on the chunk's id and returns its size with the 8-byte header; a failed one returns 0 and puts
 * the position back. The other file tests cover clamped jumps, byte order, refused paths and time
 * stamps, and the write buffer test needs no file.
 */
#include "media/AudioFileReadBase.h"
#include "media/BinaryFileWriteBuffer.h"
#include "tests/media/TagBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

using namespace tumbra::test;

namespace
{
Bytes riffChunk(const std::string& id, const Bytes& body)
{
    // The size field holds the length without padding, and the extra zero keeps the next chunk on
    // an even offset. A 17-byte body is stored with size 17 but takes up 8 + 18 bytes.
    Bytes chunk = join({ bytes(id), littleEndian(body.size(), 4), body });
    if (body.size() % 2 != 0)
        chunk.push_back(0);
    return chunk;
}

} // namespace

TEST(ChunkSearch, SkipsThePadByteOfAnOddChunkAndStopsAtTheWantedOne)
{
    TempFolder folder;
    const Bytes data(20, 7);
    const Bytes file = join({ bytes("RIFF"), littleEndian(0, 4), bytes("WAVE"), riffChunk("fmt ", Bytes(17, 1)),
                              riffChunk("data", data) });
    LittleEndianPeer peer;
    ASSERT_EQ(peer.open(writeTemp(folder, "odd.wav", file)), 0);
    peer.Seek(12, 0);
    // The result is 8 header bytes plus 20 data bytes. Had the search ignored the pad byte after
    // the 17-byte body, it would have looked for the next id at 37 instead of 38.
    EXPECT_EQ(peer.FindChunk8("data", -1), 28u);
    EXPECT_EQ(peer.Tell(), 12 + 8 + 18);
    char id[4];
    peer.Read(id, 4);
    EXPECT_EQ(std::memcmp(id, "data", 4), 0);
}

TEST(ChunkSearch, AZeroSizedChunkEndsTheSearchWhereItBegan)
{
    TempFolder folder;
    // An intact data chunk follows the empty one, so a result of 0 shows that the walk gives up
    // there instead of stepping over the 8 header bytes.
    const Bytes file = join({ bytes("RIFF"), littleEndian(0, 4), bytes("WAVE"), bytes("junk"), littleEndian(0, 4),
                              riffChunk("data", Bytes(4, 1)) });
    LittleEndianPeer peer;
    ASSERT_EQ(peer.open(writeTemp(folder, "zero.wav", file)), 0);
    peer.Seek(12, 0);
    EXPECT_EQ(peer.FindChunk8("data", -1), 0u);
    EXPECT_EQ(peer.Tell(), 12);
}

TEST(ChunkSearch, FindsTheInfoListAfterAnUnrelatedList)
{
    TempFolder folder;
    const Bytes file = join({ bytes("RIFF"), littleEndian(0, 4), bytes("WAVE"),
                              riffChunk("LIST", join({ bytes("adtl"), riffChunk("labl", Bytes(5, 2)) })),
                              riffChunk("data", Bytes(6, 0)),
                              riffChunk("LIST", join({ bytes("INFO"), riffChunk("INAM", bytes("Song")) })) });
    LittleEndianPeer peer;
    ASSERT_EQ(peer.open(writeTemp(folder, "lists.wav", file)), 0);
    peer.Seek(12, 0);
    // The wanted list takes 8 bytes of header, 4 of type and 12 for its INAM chunk. It starts at
    // 12 + 26 + 14 = 52 in a file of 76 bytes.
    const long long infoAt = static_cast<long long>(file.size()) - 24;
    EXPECT_EQ(peer.FindChunk8WithType("LIST", "INFO", -1), 24u);
    EXPECT_EQ(peer.Tell(), infoAt);
    peer.Seek(12, 0);
    EXPECT_EQ(peer.FindChunk8WithType("LIST", "exif", -1), 0u);
    EXPECT_EQ(peer.Tell(), 12);
}

TEST(ChunkSearch, SizesBeyondTheFileAreCutAndTinyListsEndTheSearch)
{
    TempFolder folder;
    // A data chunk that claims 1 GB, and a LIST too small to hold its type
    // (which would step backwards forever if walked past).
    const Bytes huge = join({ bytes("data"), littleEndian(1u << 30, 4), Bytes(10, 0) });
    const Bytes tiny = join({ bytes("LIST"), littleEndian(2, 4), Bytes(2, 0), riffChunk("LIST", bytes("INFO")) });
    LittleEndianPeer peer;
    ASSERT_EQ(peer.open(writeTemp(folder, "huge.wav", huge)), 0);
    // The file has 8 + 10 = 18 bytes, and that is the answer in place of the claimed gigabyte. No
    // Seek comes first because the search starts at the beginning after opening.
    EXPECT_EQ(peer.FindChunk8("data", -1), huge.size());
    ASSERT_EQ(peer.open(writeTemp(folder, "tiny.wav", tiny)), 0);
    EXPECT_EQ(peer.FindChunk8WithType("LIST", "INFO", -1), 0u);
    EXPECT_EQ(peer.Tell(), 0);
}

TEST(BinaryFile, JumpsStayInsideTheFileAndSearchesStopAtTheLimit)
{
    TempFolder folder;
    CBinaryFile64Base file(false);
    ASSERT_NE(file.Open(writeTemp(folder, "two-hundred", Bytes(200, 0)).c_str()), -1);
    file.Seek(50, 0);
    // The distance is far larger than the file but still fits in 64 bits when added to 50, so this
    // checks the clamping to 0 and 200.
    file.Jump(1LL << 62);
    EXPECT_EQ(file.Tell(), 200);
    file.Jump(-(1LL << 62));
    EXPECT_EQ(file.Tell(), 0);
    // The limit counts from the start position: 100 + 50 gives 150. With -1 the end of the file is
    // the limit, and 100 + 500 is cut back to it.
    EXPECT_EQ(file.stopPosForFindChunk(100, 50), 150);
    EXPECT_EQ(file.stopPosForFindChunk(100, -1), 200);
    EXPECT_EQ(file.stopPosForFindChunk(100, 500), 200);
}

TEST(BinaryFile, IntegersInBothByteOrdersAndZerosPastTheEnd)
{
    TempFolder folder;
    CBinaryFile64Base file(false);
    ASSERT_NE(file.Open(writeTemp(folder, "ints", { 0x01, 0x02, 0x03 }).c_str()), -1);
    EXPECT_EQ(file.ReadDataBigEndian(2), 0x0102u);
    file.Seek(0, 0);
    EXPECT_EQ(file.ReadDataLittleEndian(2), 0x0201u);
    // One byte is left of the four asked for, so the missing upper bytes count as zero and the
    // value is 3.
    EXPECT_EQ(file.ReadDataLittleEndian(4), 0x03u);
    EXPECT_EQ(file.ReadDataLittleEndian(0), 0u);
}

TEST(BinaryFile, OpensRegularFilesOnly)
{
    TempFolder folder;
    const std::string fifo = folder.child("pipe.mp3").getFullPathName().toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A plain blocking open of a FIFO for reading waits for a writer, so opening it that way would
    // hang the test rather than fail it.
    for (bool forWriting : { false, true })
        for (const std::wstring& path : { std::wstring(fifo.begin(), fifo.end()), std::wstring(L"/dev/null"),
                                          std::wstring(folder.path().toWideCharPointer()), std::wstring(L"/nonexistent/x") })
        {
            CBinaryFile64Base file(forWriting);
            EXPECT_EQ(file.Open(path.c_str()), -1);
            EXPECT_TRUE(file.GetFilePathW().empty());
        }
}

TEST(BinaryFile, TimeStampInLocalTimeOrBlankShapes)
{
    TempFolder folder;
    const std::wstring path = writeTemp(folder, "stamped", Bytes(4, 0));
    struct tm local {};
    local.tm_year = 2021 - 1900;
    local.tm_mon = 2; // March
    local.tm_mday = 14;
    local.tm_hour = 9;
    local.tm_min = 7;
    local.tm_sec = 3;
    // A negative value lets mktime work out whether daylight saving applies, so the hour stays 9
    // in whatever time zone the test runs.
    local.tm_isdst = -1;
    const struct timeval times[2] = { { std::mktime(&local), 0 }, { std::mktime(&local), 0 } };
    const std::string narrow = folder.child("stamped").getFullPathName().toStdString();
    ASSERT_EQ(::utimes(narrow.c_str(), times), 0);

    CBinaryFile64Base file(false);
    ASSERT_NE(file.Open(path.c_str()), -1);
    char date[11], time[9];
    EXPECT_TRUE(file.GetFileTimeStamp(date, time));
    EXPECT_STREQ(date, "2021-03-14");
    EXPECT_STREQ(time, "09:07:03");

    CBinaryFile64Base closed(false);
    EXPECT_EQ(closed.Open(L"/nonexistent/file"), -1);
    // The arrays still hold the stamp read above, so the blank shapes prove that a failed call
    // overwrites them.
    EXPECT_FALSE(closed.GetFileTimeStamp(date, time));
    EXPECT_STREQ(date, "    -  -  ");
    EXPECT_STREQ(time, "  :  :  ");
}

TEST(WriteBuffer, GrowsToWhatWasWrittenAndKeepsThePositionInside)
{
    CBinaryFileWriteBuffer buffer;
    const unsigned char ten[10] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    EXPECT_EQ(buffer.Write(ten, 10), 10u);
    // Four bytes written at 8 replace the last two of the ten and add two more, so the size
    // becomes 12, not 14.
    buffer.Seek(8);
    buffer.WriteDataBigEndian(0xAABBCCDD, 4);
    ASSERT_EQ(buffer.GetBufFilledSize(), 12u);
    EXPECT_EQ(std::memcmp(buffer.GetBufferPtr() + 8, "\xAA\xBB\xCC\xDD", 4), 0);
    EXPECT_EQ(buffer.GetBufferPtr()[7], 7);
    // Seeking past the end stops at the filled size, so no gap of unwritten bytes can arise before
    // the next write.
    buffer.Seek(100);
    EXPECT_EQ(buffer.Tell(), 12u);
    EXPECT_EQ(buffer.Write(ten, 0), 0u);
    EXPECT_EQ(buffer.GetBufFilledSize(), 12u);
    EXPECT_EQ(buffer.Tell(), 12u);
    buffer.WriteData(0x0102, 2);
    EXPECT_EQ(buffer.GetBufferPtr()[12], 0x02); // little-endian by default
    buffer.Clear();
    EXPECT_EQ(buffer.GetBufFilledSize(), 0u);
    EXPECT_EQ(buffer.Tell(), 0u);
}
