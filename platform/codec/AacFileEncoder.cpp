/*
 * Encodes planar audio to AAC and muxes it into an MP4-family file through callbacks on a
 * descriptor opened here. create prepares the file and the muxer, but the encoder and the header
 * wait for the first write or for finish, so the bit rate and tags can change until then. Samples
 * gather in one reusable AVFrame; each full one goes to the encoder, whose packets pass through
 * the muxer and writeToFile to disk. The flags started, failed and finished in Impl steer this,
 * and failed is not cleared again. finish comes last: it sends the partial frame, drains the
 * encoder, writes the index and closes the file.
 */
#include "platform/codec/AacFileEncoder.h"

#include "platform/FileSystem.h"
#include "platform/codec/FfmpegLibraries.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

#include <unistd.h>

namespace platform::codec
{
namespace
{
constexpr int kIoBufferSize = 64 * 1024;
constexpr int kMinBitRate = 8000;
// The most bits one channel of an AAC frame of 1024 samples can hold.
constexpr int kMaxBitsPerChannelFrame = 6144;

// The file under the muxer, with the system's error of its first failed
// write kept for the caller's message.
struct FileSink
{
    int fd = -1;
    int error = 0;
};

// A single write may take fewer bytes than asked, so the loop goes on from done until the whole
// buffer is out. The muxer gets either the full size or a negative error.
int writeToFile(void* opaque, uint8_t* buffer, int size)
{
    auto& sink = *static_cast<FileSink*>(opaque);
    const int fd = sink.fd;
    int done = 0;
    while (done < size)
    {
        const ssize_t wrote = ::write(fd, buffer + done, static_cast<size_t>(size - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
        {
            // A write that takes nothing yet reports no error counts as a full disk, which gives
            // failure() a reason to show.
            const int error = wrote < 0 && errno != 0 ? errno : ENOSPC;
            if (sink.error == 0)
                sink.error = error;
            return AVERROR(error);
        }
        done += static_cast<int>(wrote);
    }
    return size;
}

int64_t seekInFile(void* opaque, int64_t offset, int whence)
{
    const int fd = static_cast<FileSink*>(opaque)->fd;
    if (whence & AVSEEK_SIZE)
    {
        // AVSEEK_SIZE asks for the size, not for a move, so the offset is put back after the look
        // at the end; otherwise the next bytes would land in the wrong place.
        const off_t here = ::lseek(fd, 0, SEEK_CUR);
        const off_t end = ::lseek(fd, 0, SEEK_END);
        ::lseek(fd, here, SEEK_SET);
        return end < 0 ? AVERROR(errno) : static_cast<int64_t>(end);
    }
    const off_t at = ::lseek(fd, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : static_cast<int64_t>(at);
}

// The encoder's list of rates ends with a zero. An encoder without a list is taken to accept any
// positive rate.
bool encoderTakesRate(const AVCodec* codec, int rate)
{
    if (codec->supported_samplerates == nullptr)
        return rate > 0;
    for (const int* each = codec->supported_samplerates; *each != 0; ++each)
        if (*each == rate)
            return true;
    return false;
}
} // namespace

struct AacFileEncoder::Impl
{
    FileSink file;
    int sampleRate = 0;
    int channels = 0;
    int bitRate = kDefaultBitRate;
    const AVCodec* encoder = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    // Samples per channel already waiting in frame; below codec->frame_size between calls.
    int buffered = 0;
    // Start of the next frame in samples, because the codec's time base is one sample.
    int64_t nextPts = 0;
    bool started = false;
    bool failed = false;
    bool finished = false;

    // Also cleans up after a create or start that stopped halfway, so each pointer may still be
    // null. The I/O buffer is freed through pb->buffer, since FFmpeg may have replaced the one
    // handed over, and before its context, which does not free it.
    ~Impl()
    {
        ff().av_frame_free(&frame);
        ff().av_packet_free(&packet);
        ff().avcodec_free_context(&codec);
        if (format != nullptr)
        {
            if (format->pb != nullptr)
            {
                ff().av_freep(&format->pb->buffer);
                ff().avio_context_free(&format->pb);
            }
            ff().avformat_free_context(format);
        }
        if (file.fd >= 0)
            ::close(file.fd);
    }

    bool start()
    {
        codec = ff().avcodec_alloc_context3(encoder);
        frame = ff().av_frame_alloc();
        packet = ff().av_packet_alloc();
        if (codec == nullptr || frame == nullptr || packet == nullptr)
            return false;
        codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
        codec->sample_rate = sampleRate;
        ff().av_channel_layout_default(&codec->ch_layout, channels);
        codec->bit_rate = bitRate;
        codec->time_base = AVRational { 1, sampleRate };
        // Such a container wants the codec's setup data in its header and not in the stream. The
        // flag has to be set before avcodec_open2, which produces that data for the copy into
        // codecpar below.
        if ((format->oformat->flags & AVFMT_GLOBALHEADER) != 0)
            codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (ff().avcodec_open2(codec, encoder, nullptr) < 0)
            return false;

        stream = ff().avformat_new_stream(format, nullptr);
        if (stream == nullptr || ff().avcodec_parameters_from_context(stream->codecpar, codec) < 0)
            return false;
        stream->time_base = codec->time_base;
        // The edit list that hides the encoder's delay and padding counts in
        // the movie's time scale; at the sample rate it is exact to the frame.
        AVDictionary* options = nullptr;
        ff().av_dict_set_int(&options, "movie_timescale", sampleRate, 0);
        const int header = ff().avformat_write_header(format, &options);
        ff().av_dict_free(&options);
        if (header < 0)
            return false;

        frame->format = codec->sample_fmt;
        frame->sample_rate = sampleRate;
        // The frame size is known once the encoder is open; it sets how much room
        // av_frame_get_buffer allocates per channel.
        frame->nb_samples = codec->frame_size;
        if (ff().av_channel_layout_copy(&frame->ch_layout, &codec->ch_layout) < 0 || ff().av_frame_get_buffer(frame, 0) < 0)
            return false;
        started = true;
        return true;
    }

    // Tries start once: a failure sets failed, so later calls return false without a second
    // attempt on half-built state.
    bool ensureStarted()
    {
        if (!started && !failed && !finished && !start())
            failed = true;
        return started && !failed && !finished;
    }

    // Sends one frame (null: the end) and writes every packet it yields.
    bool send(AVFrame* input)
    {
        if (ff().avcodec_send_frame(codec, input) < 0)
            return false;
        for (;;)
        {
            const int got = ff().avcodec_receive_packet(codec, packet);
            // EAGAIN means the encoder wants more input, and the end of file comes once a null
            // frame has drained it; both end this round without error.
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
                return true;
            if (got < 0)
                return false;
            // The muxer may have picked another time base for the stream when it wrote the header,
            // so the codec's sample counts are converted first.
            ff().av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            const int wrote = ff().av_interleaved_write_frame(format, packet);
            ff().av_packet_unref(packet);
            if (wrote < 0)
                return false;
        }
    }

    // Sends what is buffered, full or not. 2,500 samples leave as frames of 1,024, 1,024 and 452,
    // with time stamps 0, 1,024 and 2,048.
    bool sendBuffered()
    {
        frame->nb_samples = buffered;
        frame->pts = nextPts;
        nextPts += buffered;
        buffered = 0;
        const bool sent = send(frame);
        // Back to the full size even after a failure: av_frame_make_writable allocates a
        // replacement by nb_samples, and a short one would be overrun by the next append.
        frame->nb_samples = codec->frame_size;
        return sent;
    }

    // Shared body of both write overloads; convert turns one sample into a float. A call with no
    // frames starts nothing and just reports whether writing is still possible.
    template <typename Sample, typename Convert>
    bool append(const Sample* const* planes, int frames, Convert convert)
    {
        if (frames <= 0)
            return !failed && !finished;
        if (planes == nullptr || !ensureStarted())
            return false;
        for (int c = 0; c < channels; ++c)
            if (planes[c] == nullptr)
                return false;
        int done = 0;
        while (done < frames)
        {
            // The encoder may still hold a reference to the samples sent last; filling the same
            // memory would change them under it.
            if (ff().av_frame_make_writable(frame) < 0)
            {
                failed = true;
                return false;
            }
            // Fills up to the frame's end at most: with 1,000 buffered, 100 new samples are taken
            // as 24, then 76 after the full frame was sent.
            const int count = std::min(frames - done, codec->frame_size - buffered);
            for (int c = 0; c < channels; ++c)
            {
                auto* target = reinterpret_cast<float*>(frame->extended_data[c]) + buffered;
                const Sample* source = planes[c] + done;
                for (int i = 0; i < count; ++i)
                    target[i] = convert(source[i]);
            }
            buffered += count;
            done += count;
            if (buffered == codec->frame_size && !sendBuffered())
            {
                failed = true;
                return false;
            }
        }
        return true;
    }
};

std::unique_ptr<AacFileEncoder> AacFileEncoder::create(const char* path, double sampleRate, int channels)
{
    if (ffmpeg() == nullptr)
        return nullptr;
    static std::once_flag once;
    std::call_once(once, [] { ff().av_log_set_level(AV_LOG_QUIET); });
    const AVCodec* encoder = ff().avcodec_find_encoder(AV_CODEC_ID_AAC);
    const int rate = static_cast<int>(sampleRate);
    // The cast drops any fraction, so comparing it with the argument turns down rates that are not
    // whole numbers.
    if (encoder == nullptr || channels < 1 || channels > 2 || static_cast<double>(rate) != sampleRate
        || !encoderTakesRate(encoder, rate))
        return nullptr;

    auto impl = std::make_unique<Impl>();
    impl->encoder = encoder;
    impl->sampleRate = rate;
    impl->channels = channels;
    impl->file.fd = platform::openRegularFile(path, true);
    if (impl->file.fd < 0 || ff().avformat_alloc_output_context2(&impl->format, nullptr, "ipod", path) < 0)
        return nullptr;

    auto* buffer = static_cast<unsigned char*>(ff().av_malloc(kIoBufferSize));
    if (buffer == nullptr)
        return nullptr;
    // The callbacks get the address of impl->file, which stays valid because only the pointer to
    // Impl moves. Until this call succeeds the buffer has no other owner, hence the av_free on
    // failure.
    impl->format->pb = ff().avio_alloc_context(buffer, kIoBufferSize, 1, &impl->file, nullptr, writeToFile, seekInFile);
    if (impl->format->pb == nullptr)
    {
        ff().av_free(buffer);
        return nullptr;
    }
    impl->format->pb->seekable = AVIO_SEEKABLE_NORMAL;
    return std::unique_ptr<AacFileEncoder>(new AacFileEncoder(std::move(impl)));
}

AacFileEncoder::AacFileEncoder(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

AacFileEncoder::~AacFileEncoder()
{
    // The result is lost here; a caller that needs to know whether the file is whole calls finish
    // itself.
    finish();
}

bool AacFileEncoder::setBitRate(int bitsPerSecond)
{
    // For stereo at 44,100 Hz this is 6,144 * 2 * 44,100 / 1,024 = 529,200 bit/s.
    const long long most = static_cast<long long>(kMaxBitsPerChannelFrame) * m_impl->channels * m_impl->sampleRate / 1024;
    if (m_impl->started || bitsPerSecond < kMinBitRate || bitsPerSecond > most)
        return false;
    m_impl->bitRate = bitsPerSecond;
    return true;
}

int AacFileEncoder::bitRate() const
{
    return m_impl->bitRate;
}

void AacFileEncoder::setText(const char* key, const std::string& utf8)
{
    if (m_impl->started || key == nullptr)
        return;
    // A null value makes av_dict_set remove the key.
    ff().av_dict_set(&m_impl->format->metadata, key, utf8.empty() ? nullptr : utf8.c_str(), 0);
}

bool AacFileEncoder::write(const float* const* planes, int frames)
{
    return m_impl->append(planes, frames, [](float sample) { return sample; });
}

bool AacFileEncoder::write(const int* const* planes, int frames)
{
    // Divides by 2^31: 1,073,741,824 becomes 0.5 and the lowest integer exactly -1.0.
    return m_impl->append(planes, frames, [](int sample) { return static_cast<float>(sample) * (1.0f / 2147483648.0f); });
}

bool AacFileEncoder::finish()
{
    Impl& impl = *m_impl;
    if (impl.finished)
        return !impl.failed;
    // Has to come before finished is set, which would block the start. A file that got no audio
    // thus still receives a header and an index.
    impl.ensureStarted();
    impl.finished = true;
    if (impl.started)
    {
        // What the encoder and the file had taken stays readable even after
        // a failed write: the index is written in any case.
        if (!impl.failed && impl.buffered > 0 && !impl.sendBuffered())
            impl.failed = true;
        if (!impl.failed && !impl.send(nullptr))
            impl.failed = true;
        if (ff().av_write_trailer(impl.format) < 0)
            impl.failed = true;
        ff().avio_flush(impl.format->pb);
    }
    // The I/O context remembers a failed write that no earlier call has returned, such as one
    // during the flush.
    if (impl.started && impl.format->pb->error < 0)
        impl.failed = true;
    // The file is only whole once the disk has it.
    const auto noteFileError = [&impl] {
        impl.failed = true;
        if (impl.file.error == 0)
            impl.file.error = errno;
    };
    // EINVAL means that the descriptor does not support syncing, which is no loss of data.
    if (impl.file.fd >= 0 && ::fsync(impl.file.fd) != 0 && errno != EINVAL)
        noteFileError();
    if (impl.file.fd >= 0 && ::close(impl.file.fd) != 0)
        noteFileError();
    // Keeps ~Impl from closing the same number again, which might by then belong to another file.
    impl.file.fd = -1;
    return impl.started && !impl.failed;
}
std::string AacFileEncoder::failure() const
{
    // Asked first, because a failed disk write sets failed as well and the system's reason says
    // more.
    if (m_impl->file.error != 0)
        return std::strerror(m_impl->file.error);
    return m_impl->failed ? "the encoder failed" : "";
}
} // namespace platform::codec
