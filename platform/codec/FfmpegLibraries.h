#pragma once

// FFmpeg's functions that this layer calls, taken from FFmpeg's libraries
// when first needed instead of linked into the program: linked, the some
// eighty libraries behind them were loaded and set up at every start, a
// third of the time to the main window, though a start may decode nothing.

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/avstring.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
}

namespace platform::codec
{
#define TUMBRA_FFMPEG_FUNCTIONS(F) \
    F(av_channel_layout_copy) \
    F(av_channel_layout_default) \
    F(av_dict_free) \
    F(av_dict_get) \
    F(av_dict_set) \
    F(av_dict_set_int) \
    F(av_find_best_stream) \
    F(av_frame_alloc) \
    F(av_frame_free) \
    F(av_frame_get_buffer) \
    F(av_frame_make_writable) \
    F(av_frame_unref) \
    F(av_free) \
    F(av_freep) \
    F(av_get_exact_bits_per_sample) \
    F(av_interleaved_write_frame) \
    F(av_log_set_level) \
    F(av_malloc) \
    F(av_match_list) \
    F(av_packet_alloc) \
    F(av_packet_free) \
    F(av_packet_get_side_data) \
    F(av_packet_rescale_ts) \
    F(av_packet_unref) \
    F(av_probe_input_buffer2) \
    F(av_read_frame) \
    F(av_rescale) \
    F(av_rescale_q) \
    F(av_seek_frame) \
    F(av_write_trailer) \
    F(avcodec_alloc_context3) \
    F(avcodec_find_decoder) \
    F(avcodec_find_encoder) \
    F(avcodec_flush_buffers) \
    F(avcodec_free_context) \
    F(avcodec_open2) \
    F(avcodec_parameters_from_context) \
    F(avcodec_parameters_to_context) \
    F(avcodec_receive_frame) \
    F(avcodec_receive_packet) \
    F(avcodec_send_frame) \
    F(avcodec_send_packet) \
    F(avformat_alloc_context) \
    F(avformat_alloc_output_context2) \
    F(avformat_close_input) \
    F(avformat_find_stream_info) \
    F(avformat_free_context) \
    F(avformat_index_get_entries_count) \
    F(avformat_index_get_entry) \
    F(avformat_new_stream) \
    F(avformat_open_input) \
    F(avformat_write_header) \
    F(avio_alloc_context) \
    F(avio_context_free) \
    F(avio_flush) \
    F(swr_alloc_set_opts2) \
    F(swr_convert) \
    F(swr_free) \
    F(swr_init)

struct Ffmpeg
{
#define TUMBRA_FFMPEG_POINTER(name) decltype(&::name) name = nullptr;
    TUMBRA_FFMPEG_FUNCTIONS(TUMBRA_FFMPEG_POINTER)
#undef TUMBRA_FFMPEG_POINTER
};

// The functions, every one of them, or null when a library or a function
// could not be loaded. Any thread; the first call loads the libraries (tens
// of milliseconds) and the calls after it wait for that.
const Ffmpeg* ffmpeg();

// The functions, for code that runs only once ffmpeg() has returned them.
inline const Ffmpeg& ff()
{
    return *ffmpeg();
}

// Has the libraries loaded on a thread of its own, so that the first file
// opened later finds them loaded. Returns at once.
void loadFfmpegAhead();
} // namespace platform::codec
