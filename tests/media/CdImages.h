#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// Disc images and raw CD-Text packs for the CD tests and benchmarks. Track
// data is written sparse: only the sectors a test reads hold samples.
namespace tumbra::test
{
using Bytes = std::vector<unsigned char>;

constexpr int kSectorBytes = 2352;
constexpr int kSectorFrames = 588;

// The sample of frame f (counted from the disc start) on channel c: a ramp
// that differs between the channels and never repeats within a track.
inline short cdSample(long long frame, int channel)
{
    const auto value = static_cast<short>((frame * 7 + 3) & 0x7FFF);
    return channel == 0 ? value : static_cast<short>(-value);
}

// A raw little-endian stereo file of the given sectors, of which the first
// filledSectors hold cdSample and the rest are a hole.
inline void writeCdBin(const std::string& path, long long sectors, long long filledSectors)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<unsigned char> data(static_cast<std::size_t>(filledSectors) * kSectorBytes);
    for (long long frame = 0; frame < filledSectors * kSectorFrames; ++frame)
        for (int channel = 0; channel < 2; ++channel)
        {
            const auto sample = static_cast<unsigned short>(cdSample(frame, channel));
            data[static_cast<std::size_t>(frame * 4 + channel * 2)] = static_cast<unsigned char>(sample & 0xFF);
            data[static_cast<std::size_t>(frame * 4 + channel * 2 + 1)] = static_cast<unsigned char>(sample >> 8);
        }
    if (!data.empty())
        (void)!::write(fd, data.data(), data.size());
    (void)!::ftruncate(fd, sectors * kSectorBytes);
    ::close(fd);
}

// "mm:ss:ff" of a sector count.
inline std::string msf(long long sectors)
{
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", sectors / 4500, sectors / 75 % 60, sectors % 75);
    return text;
}

// One CD-Text language block: the disc's (index 0) and the tracks' titles
// and performers; an empty text stands for one the block lacks. Texts of a
// dozen characters or more keep every text's pack owned by its own track.
struct CdTextBlock
{
    unsigned char language; // 0x09 English, 0x69 Japanese
    std::vector<std::string> titles;
    std::vector<std::string> performers;
};

inline unsigned short cdTextCrc(const unsigned char* data, int count)
{
    unsigned crc = 0;
    for (int i = 0; i < count; ++i)
    {
        crc ^= static_cast<unsigned>(data[i]) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) != 0 ? (crc << 1) ^ 0x1021 : crc << 1;
    }
    return static_cast<unsigned short>(~crc & 0xFFFF);
}

// The packs of the blocks as a drive answers them (without its header).
inline Bytes cdTextPacks(const std::vector<CdTextBlock>& blocks)
{
    Bytes packs;
    std::vector<int> lastSequence;
    for (std::size_t b = 0; b < blocks.size(); ++b)
    {
        const auto& block = blocks[b];
        int sequence = 0; // counted within each block
        int counts[16] = {};
        auto pack = [&](unsigned char type, unsigned char track, unsigned char position, const unsigned char* payload) {
            Bytes one = { type, track, static_cast<unsigned char>(sequence++),
                          static_cast<unsigned char>((b << 4) | std::min<unsigned char>(position, 15)) };
            one.insert(one.end(), payload, payload + 12);
            const unsigned short crc = cdTextCrc(one.data(), 16);
            one.push_back(static_cast<unsigned char>(crc >> 8));
            one.push_back(static_cast<unsigned char>(crc & 0xFF));
            packs.insert(packs.end(), one.begin(), one.end());
            ++counts[type - 0x80];
        };
        auto texts = [&](unsigned char type, const std::vector<std::string>& values) {
            Bytes stream;
            std::vector<std::pair<unsigned char, unsigned char>> owner; // track and char position of each byte
            for (std::size_t t = 0; t < values.size(); ++t)
            {
                for (std::size_t i = 0; i <= values[t].size(); ++i)
                {
                    stream.push_back(i < values[t].size() ? static_cast<unsigned char>(values[t][i]) : 0);
                    owner.emplace_back(static_cast<unsigned char>(t), static_cast<unsigned char>(i));
                }
            }
            for (std::size_t at = 0; at < stream.size(); at += 12)
            {
                unsigned char payload[12] = {};
                std::copy(stream.begin() + static_cast<long>(at),
                          stream.begin() + static_cast<long>(std::min(at + 12, stream.size())), payload);
                pack(type, owner[at].first, owner[at].second, payload);
            }
        };
        texts(0x80, block.titles);
        texts(0x81, block.performers);
        lastSequence.push_back(sequence + 2);
        Bytes info(36, 0);
        info[0] = 0x00; // ISO 8859-1
        info[1] = 1;
        info[2] = static_cast<unsigned char>(std::max<std::size_t>(1, block.titles.size()) - 1);
        counts[0x0F] = 3;
        for (int i = 0; i < 16; ++i)
            info[static_cast<std::size_t>(4 + i)] = static_cast<unsigned char>(counts[i]);
        for (int i = 0; i < 3; ++i)
            pack(0x8F, static_cast<unsigned char>(i), 0, info.data() + i * 12);
    }
    // Every block's size packs list every block's last sequence number and
    // language; patch them in now that all are known.
    for (std::size_t at = 0; at + 18 <= packs.size(); at += 18)
    {
        if (packs[at] != 0x8F)
            continue;
        const int part = packs[at + 1];
        for (int i = 0; i < 12; ++i)
        {
            const int index = part * 12 + i;
            if (index >= 20 && index < 28 && static_cast<std::size_t>(index - 20) < blocks.size())
                packs[at + 4 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(lastSequence[static_cast<std::size_t>(index - 20)]);
            if (index >= 28 && static_cast<std::size_t>(index - 28) < blocks.size())
                packs[at + 4 + static_cast<std::size_t>(i)] = blocks[static_cast<std::size_t>(index - 28)].language;
        }
        const unsigned short crc = cdTextCrc(&packs[at], 16);
        packs[at + 16] = static_cast<unsigned char>(crc >> 8);
        packs[at + 17] = static_cast<unsigned char>(crc & 0xFF);
    }
    return packs;
}
} // namespace tumbra::test
