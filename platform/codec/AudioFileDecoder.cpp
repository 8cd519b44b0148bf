/*
 * Opens a local audio file through FFmpeg, measures its exact length and decodes it to 32-bit
 * integer planes with sample-exact seeking. open picks the demuxer by content, then gathers
 * format, tags, artwork and length; setClientFormat must follow, as it opens the decoder and
 * rewinds. read copies from the pending planes, which decodeMore refills packet by packet through
 * takeFrame. Two counts run through the code: raw samples include the encoder's delay, while
 * positions start at the first sample meant to be heard, so raw = position + skip. seekTo lands
 * early and lets takeFrame drop the surplus.
 */
#include "platform/codec/AudioFileDecoder.h"

#include "platform/FileSystem.h"
#include "platform/codec/FfmpegLibraries.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/avstring.h>
#include <libavutil/dict.h>
#include <libavutil/intreadwrite.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace platform::codec
{
namespace
{
// The demuxers a song may be opened with. Each reads only the file it is
// given; playlists, concatenation and image sequences are not among them.
constexpr const char* kAllowedDemuxers = "mp3,mov,aac,wav,aiff,w64,caf,flac,ogg";

constexpr int kIoBufferSize = 64 * 1024;

// Decides how the length is measured, how a packet's start is found and how a seek is made.
enum class Container
{
    mp3,
    // MP4 and its relatives: index, time stamps and edit list come from the file.
    mov,
    // Bare AAC frames with ADTS headers; handled like mp3, by counting packets.
    adts,
    // Length and positions are taken from the demuxer's own durations and time stamps.
    other
};

// FFmpeg expects an explicit end-of-file code from a read callback, not a count of 0. Fewer bytes
// than asked are fine; it calls again.
int readFromFile(void* opaque, uint8_t* buffer, int size)
{
    const int fd = *static_cast<int*>(opaque);
    ssize_t got;
    do
        got = ::read(fd, buffer, static_cast<size_t>(size));
    while (got < 0 && errno == EINTR);
    if (got == 0)
        return AVERROR_EOF;
    return got < 0 ? AVERROR(errno) : static_cast<int>(got);
}

int64_t seekInFile(void* opaque, int64_t offset, int whence)
{
    const int fd = *static_cast<int*>(opaque);
    if (whence & AVSEEK_SIZE)
    {
        // Asking fstat for the size leaves the read offset where it is.
        struct stat info {};
        return ::fstat(fd, &info) == 0 ? static_cast<int64_t>(info.st_size) : AVERROR(errno);
    }
    // AVSEEK_FORCE is FFmpeg's own flag, which lseek would reject as part of whence.
    const off_t at = ::lseek(fd, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : static_cast<int64_t>(at);
}

// pread does not move the descriptor's offset, so the atoms can be walked while the demuxer stands
// somewhere in the same file. A short read counts as failure.
bool readAt(int fd, long long position, unsigned char* buffer, size_t count)
{
    return position >= 0 && ::pread(fd, buffer, count, static_cast<off_t>(position)) == static_cast<ssize_t>(count);
}

// First byte highest: 00 00 01 2C gives 300. Up to eight bytes fit.
unsigned long long bigEndian(const unsigned char* bytes, int count)
{
    unsigned long long value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// The average bit rate in the first "esds" of an MP4 file, walking
// moov/trak/mdia/minf/stbl/stsd/mp4a with every size bounded by its parent.
// 0 when the file states none.
class EsdsBitRate
{
public:
    explicit EsdsBitRate(int fd) : m_fd(fd) {}

    unsigned find(long long fileSize) { return walk(0, fileSize, 0); }

private:
    // The index is the depth of the walk: walk(..., depth) looks for kPath[depth] among the atoms
    // of one parent.
    static constexpr const char* kPath[] = { "moov", "trak", "mdia", "minf", "stbl", "stsd", "mp4a", "esds" };
    static constexpr int kDepth = 8;

    // Goes through the atoms lying side by side in [begin, end) and descends into those with the
    // wanted name. A branch that yields 0 is left for the next sibling, so a track without an mp4a
    // entry does not end the search; the first mp4a entry within an stsd settles that stsd,
    // whatever it gives.
    unsigned walk(long long begin, long long end, int depth)
    {
        long long at = begin;
        while (at + 8 <= end)
        {
            unsigned char header[8];
            if (!readAt(m_fd, at, header, 8))
                return 0;
            const long long size = static_cast<long long>(bigEndian(header, 4));
            // A size below the 8 header bytes could keep the walk from moving on, and one beyond
            // the parent would lead outside it; both end this level with 0.
            if (size < 8 || size > end - at)
                return 0;
            if (std::memcmp(header + 4, kPath[depth], 4) == 0)
            {
                // stsd holds version, flags and a count before its entries;
                // an audio sample entry holds 28 bytes before its children,
                // 16 or 36 more in the later sound description versions.
                long long skip = depth == 5 ? 8 : 0;
                if (depth == 6)
                {
                    // The version stands 8 bytes into the entry's body, after the reserved bytes
                    // and the data reference index. For an entry at 1,000 of version 1 the
                    // children start at 1,000 + 8 + 28 + 16 = 1,052. A failed read leaves zeros,
                    // hence version 0.
                    unsigned char version[2] = {};
                    readAt(m_fd, at + 16, version, 2);
                    const unsigned soundVersion = static_cast<unsigned>(bigEndian(version, 2));
                    skip = 28 + (soundVersion == 1 ? 16 : soundVersion == 2 ? 36 : 0);
                }
                const unsigned found = depth + 1 == kDepth ? parseEsds(at + 8, at + size)
                                                            : walk(at + 8 + skip, at + size, depth + 1);
                if (found != 0 || depth == 6)
                    return found;
            }
            at += size;
        }
        return 0;
    }

    // Descriptor lengths are up to four bytes of seven bits each.
    bool descriptor(long long& at, long long end, int wantedTag, long long& length)
    {
        // Reads a tag and its length and leaves at on the first byte of the content. After false
        // it may stand anywhere in between, so callers give up then.
        unsigned char byte;
        if (at >= end || !readAt(m_fd, at++, &byte, 1) || byte != wantedTag)
            return false;
        length = 0;
        for (int i = 0; i < 4; ++i)
        {
            if (at >= end || !readAt(m_fd, at++, &byte, 1))
                return false;
            // The top bit says that another byte follows: 81 05 gives (1 << 7) | 5 = 133, and 80
            // 80 80 22 gives 34.
            length = (length << 7) | (byte & 0x7F);
            if ((byte & 0x80) == 0)
                break;
        }
        // A length reaching past the enclosing atom is refused.
        return length <= end - at;
    }

    // Steps from the ES descriptor (tag 3) into the decoder configuration (tag 4) inside it.
    // Anything missing or too short gives 0, the same as a file that states no rate.
    unsigned parseEsds(long long at, long long end)
    {
        at += 4; // version and flags
        long long length = 0;
        if (!descriptor(at, end, 0x03, length) || length < 3)
            return 0;
        // Two bytes of stream ID, then flags that say which optional fields follow. Each of those
        // has to be passed over exactly, or the next tag would be read from the wrong byte.
        unsigned char es[3];
        if (!readAt(m_fd, at, es, 3))
            return 0;
        at += 3;
        if (es[2] & 0x80)
            at += 2; // depends-on stream
        if (es[2] & 0x40)
        {
            unsigned char urlLength;
            if (!readAt(m_fd, at, &urlLength, 1))
                return 0;
            at += 1 + urlLength;
        }
        if (es[2] & 0x20)
            at += 2; // OCR stream
        if (!descriptor(at, end, 0x04, length) || length < 13)
            return 0;
        // Object type, stream type, a 3-byte buffer size and the 4-byte maximum rate fill the
        // first nine bytes; the average rate is the last four.
        unsigned char config[13];
        if (!readAt(m_fd, at, config, 13))
            return 0;
        return static_cast<unsigned>(bigEndian(config + 9, 4));
    }

    int m_fd;
};

// A missing key and an empty text both come back empty, which callers take as the sign to look in
// the stream's metadata next. The text is a copy, independent of the dictionary.
std::string dictionaryText(const AVDictionary* dictionary, const char* key)
{
    const AVDictionaryEntry* entry = ff().av_dict_get(dictionary, key, nullptr, 0);
    return entry != nullptr && entry->value != nullptr ? std::string(entry->value) : std::string();
}

// ALAC keeps its source depth in the "alac" magic cookie, with or without the
// atom header in front of it.
std::uint32_t alacDepthFlag(const AVCodecParameters& parameters)
{
    const uint8_t* cookie = parameters.extradata;
    int size = parameters.extradata_size;
    // The atom header takes 12 bytes (size, name, version and flags) before the 24 bytes of the
    // configuration, which makes 36 in all.
    if (cookie != nullptr && size >= 36 && std::memcmp(cookie + 4, "alac", 4) == 0)
    {
        cookie += 12;
        size -= 12;
    }
    // The depth byte follows a 4-byte frame length and a 1-byte version, hence index 5. Without a
    // usable cookie the demuxer's own figure serves.
    const int depth = cookie != nullptr && size >= 24 ? cookie[5] : parameters.bits_per_raw_sample;
    switch (depth)
    {
    case 16: return 1;
    case 20: return 2;
    case 24: return 3;
    case 32: return 4;
    default: return 0;
    }
}

// The log level is one setting for the whole process, so setting it once is enough.
void quietLibraries()
{
    static std::once_flag once;
    std::call_once(once, [] { ff().av_log_set_level(AV_LOG_QUIET); });
}
} // namespace

// Everything one open file holds. It must stay at one address, because the I/O callbacks keep a
// pointer to fd.
struct AudioFileDecoder::Impl
{
    // Where a packet of a raw stream starts, in samples before the skip.
    struct PacketEntry
    {
        // Byte offset in the file, as the demuxer gives it in packet->pos.
        int64_t position;
        long long rawStart;
    };

    int fd = -1;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* decoder = nullptr;
    SwrContext* converter = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int streamIndex = -1;
    AVStream* stream = nullptr;
    Container container = Container::other;

    StreamFormat fileFormat;
    // Frames meant to be heard, without delay and padding; read and seekTo stay within it.
    long long length = 0;
    long long skip = 0; // samples before the first one meant to be heard
    // In bit/s; 0 when the file states none or its rate varies.
    unsigned bitRate = 0;
    // Sum of the audio packets' sizes, counted for MP4, MP3 and ADTS files and left at 0 for
    // others.
    unsigned long long byteCount = 0;
    std::vector<std::pair<std::string, std::string>> info;
    std::vector<unsigned char> artwork;
    // Filled for mp3 and adts alone, in file order, so both fields ascend and can be searched by
    // halves.
    std::vector<PacketEntry> packets;
    // How many packets before a seek target are decoded and thrown away, so that the decoder's
    // state is right at the target.
    int prerollPackets = 0;
    bool clientSet = false;

    // The next frame read will deliver, counted from the first audible one.
    long long position = 0;
    // Raw sample at which the next decoded frame starts, used where a packet itself does not tell.
    long long nextRaw = 0;
    bool endOfStream = false;
    // One plane per channel. Frames from pendingOffset up to pendingFrames are still to be
    // delivered; a plane may be longer than that, as it is not shrunk.
    std::vector<std::vector<int>> pending;
    int pendingFrames = 0;
    int pendingOffset = 0;
    // Kept between frames so that decoding allocates only while frames grow.
    std::vector<uint8_t*> outputs;
    std::vector<const uint8_t*> inputs;

    // The demuxer goes before the I/O context it reads through, and the descriptor last. The
    // buffer is freed through io->buffer, because FFmpeg may have exchanged it for another.
    ~Impl()
    {
        ff().swr_free(&converter);
        ff().avcodec_free_context(&decoder);
        ff().av_frame_free(&frame);
        ff().av_packet_free(&packet);
        ff().avformat_close_input(&format);
        if (io != nullptr)
            ff().av_freep(&io->buffer);
        ff().avio_context_free(&io);
        if (fd >= 0)
            ::close(fd);
    }

    bool openContainer(const char* path)
    {
        fd = platform::openRegularFile(path, false);
        if (fd < 0)
            return false;
        auto* buffer = static_cast<unsigned char*>(ff().av_malloc(kIoBufferSize));
        if (buffer == nullptr)
            return false;
        io = ff().avio_alloc_context(buffer, kIoBufferSize, 0, &fd, readFromFile, nullptr, seekInFile);
        if (io == nullptr)
        {
            ff().av_free(buffer);
            return false;
        }

        // The empty name leaves the file's content alone to decide the demuxer, so a wrong
        // extension does no harm. The check against the list comes before the demuxer is opened on
        // the file.
        const AVInputFormat* input = nullptr;
        if (ff().av_probe_input_buffer2(io, &input, "", nullptr, 0, 0) < 0 || input == nullptr
            || !ff().av_match_list(input->name, kAllowedDemuxers, ','))
            return false;

        format = ff().avformat_alloc_context();
        if (format == nullptr)
            return false;
        // With the custom I/O flag avformat_close_input leaves io alone, so ~Impl still owns it.
        format->pb = io;
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        AVDictionary* options = nullptr;
        ff().av_dict_set(&options, "protocol_whitelist", "file", 0);
        ff().av_dict_set(&options, "format_whitelist", kAllowedDemuxers, 0);
        const int opened = ff().avformat_open_input(&format, "", input, &options);
        ff().av_dict_free(&options);
        if (opened < 0)
            return false; // avformat_open_input has freed the context
        if (ff().avformat_find_stream_info(format, nullptr) < 0)
            return false;
        streamIndex = ff().av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (streamIndex < 0)
            return false;
        stream = format->streams[streamIndex];

        const std::string name = input->name;
        // FFmpeg names this demuxer by a list of formats that begins with mov, so a test of the
        // start is used in place of equality.
        container = name == "mp3" ? Container::mp3
                    : name.rfind("mov", 0) == 0 ? Container::mov
                    : name == "aac" ? Container::adts
                                    : Container::other;
        packet = ff().av_packet_alloc();
        frame = ff().av_frame_alloc();
        return packet != nullptr && frame != nullptr;
    }

    // Fills fileFormat and the preroll from the stream's parameters. A codec without a case keeps
    // the default format ID; its file can still be opened for length and texts, but
    // setClientFormat turns it down.
    void describeFormat()
    {
        const AVCodecParameters& parameters = *stream->codecpar;
        fileFormat.sampleRate = parameters.sample_rate;
        // Negative counts become 0 and do not wrap round to huge unsigned numbers.
        fileFormat.channelsPerFrame = static_cast<std::uint32_t>(std::max(parameters.ch_layout.nb_channels, 0));
        fileFormat.framesPerPacket = static_cast<std::uint32_t>(std::max(parameters.frame_size, 0));
        switch (parameters.codec_id)
        {
        case AV_CODEC_ID_MP3:
            fileFormat.formatID = kFormatMp3;
            prerollPackets = 4; // the bit reservoir reaches back into earlier frames
            break;
        case AV_CODEC_ID_AAC:
            fileFormat.formatID = kFormatAac;
            prerollPackets = 2; // the transform overlaps the previous frame
            break;
        case AV_CODEC_ID_ALAC:
            fileFormat.formatID = kFormatAlac;
            fileFormat.formatFlags = alacDepthFlag(parameters);
            break;
        default:
            // The range of IDs is needed as well, since ADPCM codecs also have an exact number of
            // bits per sample without being linear PCM.
            if (ff().av_get_exact_bits_per_sample(parameters.codec_id) > 0 && parameters.codec_id >= AV_CODEC_ID_PCM_S16LE
                && parameters.codec_id < AV_CODEC_ID_ADPCM_IMA_QT)
            {
                fileFormat.formatID = kFormatLinearPcm;
                fileFormat.bitsPerChannel = static_cast<std::uint32_t>(ff().av_get_exact_bits_per_sample(parameters.codec_id));
            }
            break;
        }
    }

    void collectTexts()
    {
        // FFmpeg's key on the left, the key handed out by infoDictionary on the right.
        static const char* const kKeys[][2] = {
            { "title", "title" },       { "artist", "artist" },     { "album", "album" },
            { "genre", "genre" },       { "composer", "composer" }, { "encoder", "encoding application" },
            { "date", "year" },         { "track", "track number" },
        };
        for (const auto& key : kKeys)
        {
            std::string text = dictionaryText(format->metadata, key[0]);
            // The container's tags win; some formats, Ogg among them, keep theirs on the stream.
            if (text.empty())
                text = dictionaryText(stream->metadata, key[0]);
            if (text.empty())
                continue;
            // A full date still answers the year alone.
            if (std::strcmp(key[1], "year") == 0 && text.size() > 4
                && std::all_of(text.begin(), text.begin() + 4, [](char c) { return c >= '0' && c <= '9'; }))
                text.resize(4);
            info.emplace_back(key[1], text);
        }
        for (unsigned i = 0; i < format->nb_streams; ++i)
        {
            const AVStream* candidate = format->streams[i];
            // A cover shows up as a stream of its own with a single attached packet. The first one
            // with data is copied, so it does not depend on the demuxer's memory.
            if ((candidate->disposition & AV_DISPOSITION_ATTACHED_PIC) && candidate->attached_pic.size > 0)
            {
                artwork.assign(candidate->attached_pic.data, candidate->attached_pic.data + candidate->attached_pic.size);
                break;
            }
        }
    }

    // From the stream's time base to samples: with units of 1/14,112,000 s at 44,100 Hz, 368,640
    // units are 1,152 samples. A rate of 0 is treated as 1 to keep the fraction valid.
    long long toSamples(int64_t value) const
    {
        return ff().av_rescale_q(value, stream->time_base, AVRational { 1, std::max(stream->codecpar->sample_rate, 1) });
    }

    int64_t fromSamples(long long value) const
    {
        return ff().av_rescale_q(value, AVRational { 1, std::max(stream->codecpar->sample_rate, 1) }, stream->time_base);
    }

    // An MP4 file keeps its exact length in the edit list (applied by the
    // demuxer to the stream's duration and time stamps) or in iTunSMPB.
    void measureMp4()
    {
        std::string smpb = dictionaryText(format->metadata, "iTunSMPB");
        if (smpb.empty())
            smpb = dictionaryText(stream->metadata, "iTunSMPB");
        // The fields are hexadecimal: a priming of 840 is 2,112 samples. The first field is passed
        // over, and the remainder is read just to reach the sample count behind it.
        unsigned priming = 0, remainder = 0;
        unsigned long long samples = 0;
        const bool hasSmpb = !smpb.empty()
                             && std::sscanf(smpb.c_str(), "%*x %x %x %llx", &priming, &remainder, &samples) == 3
                             && samples > 0;

        const int entries = ff().avformat_index_get_entries_count(stream);
        // Tells whether an edit list was applied: then the priming lies before zero (2,112 samples
        // give a negative first stamp), the time stamps already count from the first audible
        // sample, and skip has to stay 0.
        int64_t firstTimestamp = 0;
        for (int i = 0; i < entries; ++i)
        {
            const AVIndexEntry* entry = ff().avformat_index_get_entry(stream, i);
            if (entry == nullptr)
                continue;
            if (i == 0)
                firstTimestamp = entry->timestamp;
            // The index has an entry for each packet, so the sizes add up without reading the
            // audio.
            byteCount += static_cast<unsigned long long>(std::max(entry->size, 0));
        }
        // Without an edit list the stream's time stamps still count the
        // priming frames; iTunSMPB then says how many to drop.
        if (hasSmpb && firstTimestamp >= 0 && priming < 16384)
            skip = priming;
        // In order of trust: the sample count from iTunSMPB, the stream's duration, then the whole
        // file's, which FFmpeg gives in microseconds. The cap keeps an absurd count within range.
        if (hasSmpb)
            length = static_cast<long long>(std::min<unsigned long long>(samples, 1ULL << 40));
        else if (stream->duration > 0)
            length = toSamples(stream->duration);
        else if (format->duration > 0)
            length = ff().av_rescale(format->duration, std::max(stream->codecpar->sample_rate, 1), AV_TIME_BASE);

        struct stat status {};
        if (fileFormat.formatID == kFormatAac && ::fstat(fd, &status) == 0)
            bitRate = EsdsBitRate(fd).find(static_cast<long long>(status.st_size));
    }

    // Raw MP3 and ADTS streams carry no reliable length: every packet is
    // counted once (without decoding), which also gives each packet's exact
    // position for seeking. The demuxer reports the encoder's delay and
    // padding found in a LAME header as skip data on the packets.
    bool measureRawStream()
    {
        // For 100 packets of 1,152 samples with a delay of 1,105 and a padding of 1,000, raw ends
        // at 115,200, skip is 1,105 and length is 113,095. The demuxer is left at the end of the
        // file, so a seek must come before any decoding.
        long long raw = 0, startSkip = 0, endDiscard = 0;
        int firstBitRateIndex = -1;
        bool constantRate = container == Container::mp3;
        while (ff().av_read_frame(format, packet) >= 0)
        {
            if (packet->stream_index == streamIndex && packet->size > 0)
            {
                // Stored before raw grows, so the entry holds the packet's start and not its end.
                packets.push_back({ packet->pos, raw });
                raw += std::max<long long>(toSamples(packet->duration), 0);
                byteCount += static_cast<unsigned long long>(packet->size);
                size_t sideSize = 0;
                const uint8_t* side = ff().av_packet_get_side_data(packet, AV_PKT_DATA_SKIP_SAMPLES, &sideSize);
                // The side data begins with two little-endian 32-bit counts: samples to drop at
                // the start and at the end.
                if (side != nullptr && sideSize >= 8)
                {
                    startSkip += AV_RL32(side);
                    endDiscard += AV_RL32(side + 4);
                }
                if (constantRate && packet->size >= 3)
                {
                    // The upper half of an MP3 header's third byte is the bit rate index. Bytes 90
                    // and B0 give 9 and 11, so that file has no single rate and bitRate stays 0.
                    const int index = packet->data[2] >> 4;
                    if (firstBitRateIndex < 0)
                        firstBitRateIndex = index;
                    else if (index != firstBitRateIndex)
                        constantRate = false;
                }
            }
            ff().av_packet_unref(packet);
        }
        // Refusing an empty stream here also guarantees seekTo at least one entry to start from.
        if (packets.empty())
            return false;
        // Bounded so that a header claiming more delay or padding than there are samples gives a
        // length of 0, not a negative one.
        skip = std::min(startSkip, raw);
        length = std::max(raw - skip - endDiscard, 0LL);
        // Every frame at one rate: the rate the frames state.
        if (constantRate && stream->codecpar->bit_rate > 0)
            bitRate = static_cast<unsigned>(stream->codecpar->bit_rate);
        return true;
    }

    // Needs describeFormat to have run, since the number of pending planes comes from fileFormat.
    bool openDecoder()
    {
        const AVCodec* codec = ff().avcodec_find_decoder(stream->codecpar->codec_id);
        if (codec == nullptr)
            return false;
        decoder = ff().avcodec_alloc_context3(codec);
        if (decoder == nullptr || ff().avcodec_parameters_to_context(decoder, stream->codecpar) < 0)
            return false;
        decoder->pkt_timebase = stream->time_base;
        // With a single thread no frames are held back for parallel decoding, which keeps them
        // close to their packets as decodeMore expects.
        decoder->thread_count = 1;
        // The delay and padding are applied here, from the measured length.
        decoder->flags2 |= AV_CODEC_FLAG2_SKIP_MANUAL;
        if (ff().avcodec_open2(decoder, codec, nullptr) < 0)
            return false;
        pending.assign(fileFormat.channelsPerFrame, {});
        return true;
    }

    // Made from the first decoded frame, which shows the sample format the decoder really
    // delivers, and then kept for the frames after it.
    bool prepareConverter(const AVFrame& decoded)
    {
        if (converter != nullptr)
            return true;
        // The same layout and rate on both sides: only the sample format changes.
        AVChannelLayout layout = decoded.ch_layout;
        if (ff().swr_alloc_set_opts2(&converter, &layout, AV_SAMPLE_FMT_S32P, decoded.sample_rate, &layout,
                                static_cast<AVSampleFormat>(decoded.format), decoded.sample_rate, 0, nullptr)
                < 0
            || ff().swr_init(converter) < 0)
        {
            // Back to null, so that the next frame tries again and no half-made converter is used.
            ff().swr_free(&converter);
            return false;
        }
        return true;
    }

    // Converts one decoded frame that starts at raw sample rawStart into the
    // pending planes, keeping only what lies from the read position on.
    void takeFrame(long long rawStart)
    {
        const int count = frame->nb_samples;
        const int channels = static_cast<int>(pending.size());
        // A frame with another channel count than the file announced is dropped, as the planes and
        // the caller's buffers are laid out for that count.
        if (count <= 0 || frame->ch_layout.nb_channels != channels || !prepareConverter(*frame))
            return;
        // At the start of an MP3 with a skip of 1,105, the frame at raw 0 gets first = -1,105. Its
        // 1,152 samples end at 47, so pendingOffset becomes 1,105 and 47 frames are left to hear.
        long long first = rawStart - skip;
        // Frames wholly before the position are the preroll of a seek: decoding them has done its
        // work, and their samples are not wanted.
        if (first + count <= position || position >= length)
            return;
        // A packet that did not decode leaves a gap: silence keeps the later
        // frames at their own positions.
        const long long gap = std::min<long long>(std::max(first - position, 0LL), 1 << 20);
        const int total = static_cast<int>(gap) + count;
        for (auto& plane : pending)
            if (static_cast<int>(plane.size()) < total)
                plane.resize(static_cast<size_t>(total));
        outputs.resize(static_cast<size_t>(channels));
        inputs.assign(frame->extended_data, frame->extended_data + channels);
        for (int c = 0; c < channels; ++c)
        {
            std::fill_n(pending[static_cast<size_t>(c)].begin(), gap, 0);
            outputs[static_cast<size_t>(c)] = reinterpret_cast<uint8_t*>(pending[static_cast<size_t>(c)].data() + gap);
        }
        const int converted = ff().swr_convert(converter, outputs.data(), count, inputs.data(), count);
        if (converted <= 0)
            return;
        // From here first is the position of pending[0], silence included.
        first -= gap;
        pendingOffset = static_cast<int>(std::max(position - first, 0LL));
        // Cuts off the encoder's padding beyond the measured length.
        pendingFrames = static_cast<int>(std::min<long long>(gap + converted, length - first));
        // An empty window has to read as 0 frames, or decodeMore would stop with nothing to
        // deliver.
        if (pendingFrames <= pendingOffset)
            pendingFrames = pendingOffset = 0;
    }

    long long rawStartOf(const AVPacket& read)
    {
        // These files carry time stamps. A packet without one is taken to follow the frame decoded
        // before it.
        if (container == Container::mov || container == Container::other)
            return read.pts != AV_NOPTS_VALUE ? toSamples(read.pts) : nextRaw;
        // After a seek by bytes the time stamps of a raw stream are no guide, so the packet is
        // recognized by its byte offset in the table made by measureRawStream. Without an exact
        // match it is taken to follow on.
        const auto found = std::lower_bound(packets.begin(), packets.end(), read.pos,
                                            [](const PacketEntry& entry, int64_t pos) { return entry.position < pos; });
        return found != packets.end() && found->position == read.pos ? found->rawStart : nextRaw;
    }

    // Decodes until frames are pending or the stream has ended. The audio
    // decoders here give their frames in packet order, so each frame starts
    // where the packet sent before it starts, or where the previous one ended.
    void decodeMore()
    {
        while (pendingFrames == 0 && !endOfStream)
        {
            // Takes frames first and reads a packet only when the decoder asks for input, so
            // frames still inside it are not mixed up with the next packet's start.
            const int received = ff().avcodec_receive_frame(decoder, frame);
            if (received >= 0)
            {
                // Before nextRaw moves on, as the frame begins there. A second frame from the same
                // packet then starts where this one ended.
                takeFrame(nextRaw);
                nextRaw += frame->nb_samples;
                ff().av_frame_unref(frame);
                continue;
            }
            if (received == AVERROR_EOF)
            {
                endOfStream = true;
                return;
            }
            if (received != AVERROR(EAGAIN))
            {
                endOfStream = true; // the decoder cannot go on
                return;
            }
            if (ff().av_read_frame(format, packet) < 0)
            {
                // A null packet tells the decoder that no more input comes; it gives out what it
                // still holds and then reports the end.
                ff().avcodec_send_packet(decoder, nullptr);
                continue;
            }
            // Packets of other streams, such as a cover, are passed over but still released below.
            if (packet->stream_index == streamIndex)
            {
                const long long rawStart = rawStartOf(*packet);
                nextRaw = rawStart;
                // A packet that does not decode is passed over; the next
                // one keeps its own position.
                ff().avcodec_send_packet(decoder, packet);
            }
            ff().av_packet_unref(packet);
        }
    }

    // Sets everything for reading from target, which is held within 0 and length; at length itself
    // read delivers nothing.
    bool seekTo(long long target)
    {
        target = std::clamp(target, 0LL, length);
        const long long raw = target + skip;
        int moved;
        if (container == Container::mp3 || container == Container::adts)
        {
            // Finds the packet that holds raw: the one before the first that starts later. In an
            // MP3 with a skip of 1,105, target 100,000 is raw 101,105, inside packet 87 (from
            // 100,224); four packets of preroll lead to packet 83 at 95,616.
            auto found = std::upper_bound(packets.begin(), packets.end(), raw,
                                          [](long long value, const PacketEntry& entry) { return value < entry.rawStart; });
            size_t index = found == packets.begin() ? 0 : static_cast<size_t>(found - packets.begin()) - 1;
            // Near the start there are fewer packets to go back; the minimum keeps the unsigned
            // index from wrapping below 0.
            index -= std::min(index, static_cast<size_t>(prerollPackets));
            nextRaw = packets[index].rawStart;
            moved = ff().av_seek_frame(format, -1, packets[index].position, AVSEEK_FLAG_BYTE);
        }
        else
        {
            // Goes back by time in place of packets: two AAC packets of 1,024 make it 2,048
            // samples early. A frame size that is unknown or smaller counts as 1,024.
            const long long early = raw - static_cast<long long>(prerollPackets) * std::max<long long>(fileFormat.framesPerPacket, 1024);
            moved = ff().av_seek_frame(format, streamIndex, fromSamples(early), AVSEEK_FLAG_BACKWARD);
            // Second try, which also accepts places that are not key frames.
            if (moved < 0)
                moved = ff().av_seek_frame(format, streamIndex, fromSamples(early), AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);
        }
        // Drops the samples and state of the old place, and ends the draining begun at the end of
        // the file, so that reading can resume after it.
        ff().avcodec_flush_buffers(decoder);
        pendingFrames = pendingOffset = 0;
        endOfStream = false;
        position = target;
        return moved >= 0;
    }
};

void AudioFileDecoder::loadLibrariesAhead()
{
    loadFfmpegAhead();
}

std::unique_ptr<AudioFileDecoder> AudioFileDecoder::open(const char* path)
{
    // Comes before Impl exists, since all later steps, its destructor included, call the libraries
    // through ff().
    if (ffmpeg() == nullptr)
        return nullptr;
    quietLibraries();
    auto impl = std::make_unique<Impl>();
    if (path == nullptr || !impl->openContainer(path))
        return nullptr;
    // Before the measuring: measureMp4 looks at the format ID to decide whether to search for a
    // bit rate.
    impl->describeFormat();
    impl->collectTexts();
    if (impl->container == Container::mp3 || impl->container == Container::adts)
    {
        // Reads through the whole file once, so opening a long MP3 or ADTS file takes longer than
        // opening an MP4.
        if (!impl->measureRawStream())
            return nullptr;
    }
    else if (impl->container == Container::mov)
        impl->measureMp4();
    else if (impl->stream->duration > 0)
        impl->length = impl->toSamples(impl->stream->duration);
    return std::unique_ptr<AudioFileDecoder>(new AudioFileDecoder(std::move(impl)));
}

AudioFileDecoder::AudioFileDecoder(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

AudioFileDecoder::~AudioFileDecoder() = default;

const StreamFormat& AudioFileDecoder::fileDataFormat() const { return m_impl->fileFormat; }

long long AudioFileDecoder::fileLengthFrames() const { return m_impl->length; }

// Builds the one client format that setClientFormat accepts for this file. The planes are
// separate, so a frame is 4 bytes in each whatever the number of channels.
StreamFormat integerPlanesFormat(const StreamFormat& file)
{
    StreamFormat client;
    client.sampleRate = file.sampleRate;
    client.formatID = kFormatLinearPcm;
    client.formatFlags = kFlagSignedInteger | kFlagPacked | kFlagNonInterleaved;
    client.bytesPerPacket = 4;
    client.framesPerPacket = 1;
    client.bytesPerFrame = 4;
    client.channelsPerFrame = file.channelsPerFrame;
    client.bitsPerChannel = 32;
    return client;
}

// Has to succeed before read or seek. The rate and the channel count must equal the file's,
// because the converter changes the sample format alone.
bool AudioFileDecoder::setClientFormat(const StreamFormat& format)
{
    const StreamFormat& file = m_impl->fileFormat;
    const bool decodable = file.formatID == kFormatMp3 || file.formatID == kFormatAac || file.formatID == kFormatAlac;
    const bool wanted = format.formatID == kFormatLinearPcm
                        && format.formatFlags == (kFlagSignedInteger | kFlagPacked | kFlagNonInterleaved)
                        && format.bitsPerChannel == 32 && format.bytesPerFrame == 4 && format.bytesPerPacket == 4
                        && format.framesPerPacket == 1 && format.channelsPerFrame == file.channelsPerFrame
                        && format.sampleRate == file.sampleRate;
    if (!decodable || !wanted)
        return false;
    // The decoder is opened once; a further call just rewinds.
    if (!m_impl->clientSet)
    {
        if (!m_impl->openDecoder())
            return false;
        m_impl->clientSet = true;
    }
    // Not merely a reset: opening has moved the demuxer, for raw streams to the very end of the
    // file.
    return m_impl->seekTo(0);
}

unsigned AudioFileDecoder::statedBitRate() const { return m_impl->bitRate; }

unsigned long long AudioFileDecoder::audioDataByteCount() const { return m_impl->byteCount; }

const std::vector<std::pair<std::string, std::string>>& AudioFileDecoder::infoDictionary() const
{
    return m_impl->info;
}

const std::vector<unsigned char>& AudioFileDecoder::albumArtwork() const { return m_impl->artwork; }

// Returns the frames delivered, fewer than asked when the audio ends and 0 once it has, or -1 when
// no client format is set or planes is null.
int AudioFileDecoder::read(int* const* planes, unsigned frames)
{
    Impl& impl = *m_impl;
    if (!impl.clientSet || planes == nullptr)
        return -1;
    unsigned delivered = 0;
    while (delivered < frames && impl.position < impl.length)
    {
        if (impl.pendingFrames > impl.pendingOffset)
        {
            const unsigned count = std::min(frames - delivered, static_cast<unsigned>(impl.pendingFrames - impl.pendingOffset));
            // A null plane skips that channel, while the position moves on all the same.
            for (size_t c = 0; c < impl.pending.size(); ++c)
                if (planes[c] != nullptr)
                    std::memcpy(planes[c] + delivered, impl.pending[c].data() + impl.pendingOffset, count * sizeof(int));
            impl.pendingOffset += static_cast<int>(count);
            delivered += count;
            impl.position += count;
            // Emptied to 0, the value on which decodeMore begins to decode again.
            if (impl.pendingOffset >= impl.pendingFrames)
                impl.pendingFrames = impl.pendingOffset = 0;
            continue;
        }
        // The stream can end before the measured length; without this check the loop would not
        // stop.
        if (impl.endOfStream)
            break;
        impl.decodeMore();
    }
    return static_cast<int>(delivered);
}

// False before setClientFormat, as there is no decoder to flush yet. A frame outside the file is
// moved to its nearest end.
bool AudioFileDecoder::seek(long long frame)
{
    return m_impl->clientSet && m_impl->seekTo(frame);
}

long long AudioFileDecoder::tell() const { return m_impl->position; }
} // namespace platform::codec
