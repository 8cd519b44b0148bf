// Built with AddressSanitizer and UndefinedBehaviorSanitizer: every tag and
// container reader is run over truncated files and files whose size fields
// claim far more than is there. Any read outside the data fails the test.
#include "media/ID3v1.h"
#include "media/ID3v2Read.h"
#include "media/ID3v2_3Create.h"
#include "media/ItunesMP4MetadataRead.h"
#include "media/MetadataTag.h"
#include "media/TarnbyFileUtil.h"
#include "tests/media/TagBytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

using namespace tumbra::test;

namespace
{
// Asks every question of every reader; the answers themselves do not matter.
void readEverything(const std::wstring& path)
{
    // The smart pointer takes ownership of the reader the factory makes. A null result means there
    // is no ID3v2 reader for this file, so the whole block is skipped and the other formats are
    // still tried.
    std::unique_ptr<CID3v2Read> id3(TarnbyFileUtil::CreateID3v2ReadObject(path.c_str(), 0));
    if (id3 != nullptr)
    {
        using Question = unsigned (CID3v2Read::*)(wchar_t*, unsigned);
        // These methods share one signature, so a table of member pointers lets each of them run
        // with each buffer capacity below.
        const Question questions[] = {
            &CID3v2Read::ReadAlbum,        &CID3v2Read::ReadTitle,           &CID3v2Read::ReadGenre,
            &CID3v2Read::ReadEncodingDevice, &CID3v2Read::ReadRecDateFormatted, &CID3v2Read::ReadRecTimeFormatted,
            &CID3v2Read::ReadTrackReplayGain, &CID3v2Read::ReadGuitarist,    &CID3v2Read::ReadLyrics,
        };
        // Zero goes with a null pointer, 1 leaves room for a terminator alone, 3 cuts most texts
        // short, and 1024 holds the seeds' texts whole.
        for (unsigned capacity : { 0u, 1u, 3u, 1024u })
        {
            std::vector<wchar_t> text(capacity + 1);
            for (auto question : questions)
                (id3.get()->*question)(capacity == 0 ? nullptr : text.data(), capacity);
        }
        // The first call passes no buffer and only asks for the size. That number may come from a
        // damaged field, so the buffer is capped at 1 MiB, and the extra byte keeps data() usable
        // when the size is 0.
        const unsigned pictureSize = id3->ReadImageFrontCover(nullptr, 0);
        std::vector<unsigned char> picture(std::min(pictureSize, 1u << 20) + 1);
        id3->ReadImageFrontCover(picture.data(), static_cast<unsigned>(picture.size()));
        id3->ReadAttachedPictureFrame(picture.data(), 1, 3);
        // The website and ISRC questions are asked through the v2.3 class alone; for any other
        // reader the cast gives null and they are skipped.
        if (auto* v23 = dynamic_cast<CID3v2_3Read*>(id3.get()))
        {
            wchar_t text[64];
            v23->ReadPublisherOfficialWebsite(text, 64);
            v23->ReadISRC(text, 64);
        }
        MetadataTag record;
        record.ImportID3v2TextFrames(*id3);
        record.ImportID3v2URLLinkFrames(*id3);
    }

    CID3v1FileRead v1;
    // Success is 0 here, whereas the MP4 reader further down reports it as true.
    if (v1.OpenFile(path.c_str()) == 0)
    {
        // Eight characters are fewer than the 30 bytes of an ID3v1 title, so longer texts have to
        // be cut.
        char text[8];
        v1.GetSongTitle(text, sizeof text);
        v1.GetAlbumTrack(text, sizeof text);
        v1.GetGenre(text, sizeof text);
        v1.GetRecDateFormatted(text, sizeof text);
    }

    ItunesMP4MetadataRead mp4;
    if (mp4.OpenFile(path.c_str()))
    {
        std::string text;
        mp4.GetTitle(&text);
        ItunesMP4MetadataRead::Picture picture;
        mp4.GetPicture(picture);
    }

    LittleEndianPeer riff(path);
    // Twelve bytes skip "RIFF", the length and "WAVE". Both searches start from there, hence the
    // second Seek, and they run on files of every kind, not just RIFF ones.
    riff.Seek(12, 0);
    riff.FindChunk8("data", -1);
    riff.Seek(12, 0);
    riff.FindChunk8WithType("LIST", "INFO", -1);
}

// One small file per format or tag version. They stay short because the tests below run all the
// readers once or more for nearly every byte of them.
std::vector<Bytes> seeds()
{
    const Bytes png = { 0x89, 'P', 'N', 'G', 1, 2, 3, 4 };
    // The genre is UTF-16 with an opening parenthesis that is never closed, and the lyrics text
    // ends without a terminator, so parsers must stop at the frame's end.
    const Bytes frames3 = join({ id3Text(3, "TIT2", "Title"), id3Frame(3, "TCON", join({ { 1, 0xFF, 0xFE }, { '(', 0, '1', 0 } })),
                                 id3Frame(3, "TXXX", join({ { 0 }, bytes("REPLAYGAIN_TRACK_GAIN"), { 0 }, bytes("1 dB") })),
                                 id3Frame(3, "APIC", join({ { 0 }, bytes("image/png"), { 0, 3, 0 }, png })),
                                 id3Frame(3, "USLT", join({ { 1 }, bytes("eng"), { 0xFF, 0xFE, 0, 0 }, { 'a', 0 } })),
                                 id3Frame(3, "WPUB", bytes("http://x/")) });
    // Version 2.2 has three-letter frame names, and its picture frame names the format in three
    // letters instead of a MIME type.
    const Bytes frames2 = join({ id3Text(2, "TT2", "Title"),
                                 id3Frame(2, "PIC", join({ { 0 }, bytes("PNG"), { 3, 0 }, png })) });
    const Bytes items = atom("ilst", join({ atom("\xA9nam", dataAtom(1, bytes("Title"))), atom("covr", dataAtom(14, png)) }));
    // The four zero bytes are the version and flags of "meta", which precede its child atoms.
    const Bytes mp4 = join({ atom("ftyp", Bytes(8, 0)),
                             atom("moov", atom("udta", atom("meta", join({ { 0, 0, 0, 0 }, items })))) });
    Bytes v1(128, 0);
    std::copy_n("TAG", 3, v1.begin());
    v1[127] = 200;
    const Bytes riff = join({ bytes("RIFF"), littleEndian(100, 4), bytes("WAVE"), bytes("LIST"), littleEndian(12, 4),
                              bytes("INFO"), bytes("INAM"), littleEndian(4, 4), bytes("Song"), bytes("data"),
                              littleEndian(4, 4), Bytes(4, 0) });
    // The v2.3 frames also serve version 4: each body is under 128 bytes, where plain and syncsafe
    // sizes are the same. Flags 0x50 announce an extended header and a footer that the bytes do
    // not contain. The ID3v1 block gets ten bytes in front, so it is found only from the end of
    // the file.
    return { id3Tag(3, frames3), id3Tag(4, frames3, 0x50), id3Tag(2, frames2), mp4, join({ Bytes(10, 0), v1 }), riff };
}
} // namespace

TEST(TagReadersUnderSanitizers, TruncatedFiles)
{
    TempFolder folder;
    // Lengths run from the empty file to the complete seed, so a cut falls inside every header,
    // size field and text once.
    for (const Bytes& seed : seeds())
        for (size_t length = 0; length <= seed.size(); ++length)
            readEverything(writeTemp(folder, "cut", Bytes(seed.begin(), seed.begin() + static_cast<long>(length))));
}

TEST(TagReadersUnderSanitizers, HugeAndDamagedSizeFields)
{
    TempFolder folder;
    // The fixed seed makes the damage the same on each run, so a failure can be repeated.
    std::mt19937 random(20190704);
    for (const Bytes& seed : seeds())
    {
        // Every run of four bytes set to the largest values a size can claim.
        for (size_t at = 0; at + 4 <= seed.size(); ++at)
            for (unsigned char value : { 0xFF, 0x7F, 0x00 })
            {
                // Trying each offset needs no knowledge of where the size fields lie. 0xFF gives
                // the largest unsigned size, or -1 when signed, 0x7F the largest syncsafe one, and
                // 0x00 an empty chunk on which a loop might never advance.
                Bytes damaged = seed;
                std::fill_n(damaged.begin() + static_cast<long>(at), 4, value);
                readEverything(writeTemp(folder, "huge", damaged));
            }
        for (int round = 0; round < 200; ++round)
        {
            // Each round starts from a fresh copy, so damage does not pile up: at most three bytes
            // differ from the seed.
            Bytes damaged = seed;
            for (int flips = 0; flips < 3; ++flips)
                damaged[random() % damaged.size()] = static_cast<unsigned char>(random());
            readEverything(writeTemp(folder, "flipped", damaged));
        }
    }
}
