// Built with AddressSanitizer and UndefinedBehaviorSanitizer: the WAV,
// Broadcast WAVE, AIFF and AIFC readers are run over every truncation of
// small well-formed files and over files whose chunk sizes claim far more
// than is there. Any read outside the data fails the test.
#include "media/AiffFileRead.h"
#include "media/WavFileRead.h"
#include "tests/media/PcmFileBytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace tumbra::test;

namespace
{
// Opens the file with the reader and, when it opens, uses every operation.
template <typename Reader>
void useEverything(const std::wstring& path)
{
    Reader reader;
    if (reader.OpenFile(path.c_str()) != 0)
        return;
    std::vector<int> left(1200), right(1200);
    int* planes[2] = { left.data(), right.data() };
    const unsigned channels = std::min<unsigned>(reader.GetNumChannels(), 2);
    if (channels == 2)
    {
        while (reader.ReadAudioData(planes, 1000, 200) > 0)
        {
        }
        reader.SetCurSamplePosition(reader.GetNumSamples() / 2);
        reader.ReadAudioData(reinterpret_cast<float**>(planes), 7, 3);
        reader.ExtractData(1, 3);
        reader.ReadAudioData(planes, 1000, 0);
    }
    std::vector<unsigned char> picture(reader.GetAttachedPictureSize() + 1);
    reader.ReadAttachedPicture(picture.data(), static_cast<unsigned>(picture.size()));
    reader.GetMarkers();
    reader.CloseFile();
}

void useAll(const std::wstring& path)
{
    useEverything<CWavFileRead>(path);
    useEverything<CBwfFileRead>(path);
    useEverything<CAiffFileRead>(path);
    useEverything<CAifcSowtFileRead>(path);
}

// Offsets of every chunk size field of a RIFF or IFF body (after the form
// header), walking the chunks as written.
std::vector<std::size_t> sizeFields(const Bytes& file, bool bigEndian)
{
    std::vector<std::size_t> fields = { 4 };
    std::size_t at = 12;
    while (at + 8 <= file.size())
    {
        fields.push_back(at + 4);
        const auto size = bigEndian ? beAt(file, at + 4, 4) : leAt(file, at + 4, 4);
        if (size == 0)
            break;
        at += 8 + ((size + 1) & ~1ULL);
    }
    return fields;
}
} // namespace

TEST(PcmSanitizer, TruncatedAndOversizedFilesStayInsideTheirData)
{
    TempFolder folder;
    const Bytes tag = riffChunk("id3 ", id3Tag(3, join({ id3Text(3, "TIT2", "Title"), id3Text(3, "TPE1", "Artist") })));
    const Bytes wav = riffFile({ fmtChunk({}), riffChunk("bext", Bytes(602, 'b')), riffChunk("data", pcm16Frames(40)),
                                 cueChunk({ 0, 3, 90 }), infoList({ infoText("INAM", "Name"), tag }) });
    const Bytes extensible = riffFile({ extensibleFmtChunk(2, 24, 1), riffChunk("data", Bytes(60, 1)) });
    const Bytes aiff = iffFile("AIFF", { commChunk(2, 40, 16), ssndChunk(4, pcm16FramesBigEndian(40)),
                                         iffChunk("ID3 ", id3Tag(3, id3Text(3, "TIT2", "Title"))) });
    const Bytes aifc = iffFile("AIFC", { commChunk(2, 40, 24, kRate44100, "sowt"), ssndChunk(0, Bytes(240, 7)) });
    struct Sample
    {
        const char* name;
        const Bytes* file;
        bool bigEndian;
    };
    const Sample samples[] = { { "wav", &wav, false }, { "ext", &extensible, false }, { "aiff", &aiff, true },
                               { "aifc", &aifc, true } };
    for (const auto& sample : samples)
    {
        SCOPED_TRACE(sample.name);
        for (std::size_t length = 0; length <= sample.file->size(); ++length)
            useAll(writeTemp(folder, sample.name, Bytes(sample.file->begin(), sample.file->begin() + static_cast<long>(length))));
        for (const std::size_t field : sizeFields(*sample.file, sample.bigEndian))
            for (const unsigned long long claim : { 0xFFFFFFFFULL, 0x7FFFFFFFULL, 1ULL })
            {
                Bytes damaged = *sample.file;
                const Bytes value = sample.bigEndian ? bigEndian(claim, 4) : littleEndian(claim, 4);
                std::copy(value.begin(), value.end(), damaged.begin() + static_cast<long>(field));
                useAll(writeTemp(folder, sample.name, damaged));
            }
    }
}
