/*
 * Encodes a clip as H.264 in MP4 or VP9 in WebM with FFmpeg, writing through the muxer into a
 * temporary file and then reading that file back as bytes. OpenClipEncoder creates an encoder and
 * opens it. Each write converts one RGB32 frame to yuv420p, stamps it with its time in
 * milliseconds and sends it to the encoder. finish then drains the encoder, writes the trailer and
 * returns the file's contents. The first failure is stored and returned again by every later write
 * or finish, and the destructor frees the FFmpeg objects and removes the temporary file.
 */
#include "video/clip_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "video/clip_limits.h"
#include "video/ffmpeg_setup.h"
#include "video/video_errors.h"

namespace qc {
namespace {

// With a millisecond time base, a frame's pts is its time in milliseconds, unchanged.
constexpr AVRational kMilliseconds{1, 1000};

Error EncodingError(const std::string& what) {
    std::string message = what;
    // FFmpeg's last message is added only when there is one.
    const std::string detail = LastFfmpegMessage();
    if (!detail.empty()) message += " (ffmpeg: " + detail + ")";
    return Fail(VideoError::EncodingFailed, message);
}

// A private file name for the muxer, in the temporary folder; removed when the writer goes.
std::optional<std::string> MakeTemporaryFile(const char* extension) {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error) folder = "/tmp";
    // mkstemps fills in the six X's and keeps the extension's characters at the end, for example 4
    // of them for ".mp4".
    std::string name = (folder / "quipcanvas-clip-XXXXXX").string() + extension;
    const int fd = mkstemps(name.data(), int(std::char_traits<char>::length(extension)));
    if (fd < 0) return std::nullopt;
    // Only the name is kept; the muxer opens the file again by that name.
    close(fd);
    return name;
}

class ClipEncoder final : public ClipWriter {
  public:
    // Runs after an open that failed halfway too, so it frees whatever was allocated; the
    // temporary file is removed even after finish, whose bytes are already in memory.
    ~ClipEncoder() override {
        avcodec_free_context(&m_encoder);
        av_frame_free(&m_frame);
        av_packet_free(&m_packet);
        sws_freeContext(m_scale);
        if (m_format) {
            if (m_format->pb) avio_closep(&m_format->pb);
            avformat_free_context(m_format);
        }
        if (!m_path.empty()) std::remove(m_path.c_str());
    }

    Result<void> open(const ClipWriteOptions& options);
    Result<void> write(const PixelView& frame, std::int64_t timeMs,
                       std::int64_t durationMs) override;
    Result<std::vector<std::uint8_t>> finish() override;

  private:
    Result<void> send(const AVFrame* frame);
    // Stores the error so that every later write and finish returns it.
    Error fail(Error error) {
        m_failure = error;
        return error;
    }

    ClipWriteOptions m_options;
    std::string m_path;
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_encoder = nullptr;
    AVStream* m_stream = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    SwsContext* m_scale = nullptr;
    // Each frame's length by its time, for its packet: packets come out reordered, and the
    // last one's length is what makes the file last as long as its frames.
    std::map<std::int64_t, std::int64_t> m_durations;
    // -1 means no frame has been written yet; finish refuses a clip in that state.
    std::int64_t m_lastTime = -1;
    bool m_finished = false;
    std::optional<Error> m_failure;
};

Result<void> ClipEncoder::open(const ClipWriteOptions& options) {
    SetUpFfmpeg();
    m_options = options;
    if (options.width < 2 || options.height < 2 || options.width > kMaxClipSide ||
        options.height > kMaxClipSide)
        return Fail(VideoError::FrameTooLarge,
                    "a clip's sides must be 2.." + std::to_string(kMaxClipSide) + " pixels");
    const bool mp4 = options.coding == ClipCoding::H264Mp4;
    const char* encoderName = mp4 ? "libx264" : "libvpx-vp9";
    const AVCodec* codec = avcodec_find_encoder_by_name(encoderName);
    if (!codec)
        return Fail(VideoError::UnsupportedCoding,
                    std::string("this FFmpeg has no ") + encoderName + " encoder");
    auto path = MakeTemporaryFile(mp4 ? ".mp4" : ".webm");
    if (!path) return Fail(ErrorKind::CannotWrite, "no temporary file for the clip can be made");
    m_path = *path;

    if (avformat_alloc_output_context2(&m_format, nullptr, mp4 ? "mp4" : "webm", m_path.c_str()) <
            0 ||
        !m_format)
        return EncodingError("the clip's container cannot be made");
    m_encoder = avcodec_alloc_context3(codec);
    m_frame = av_frame_alloc();
    m_packet = av_packet_alloc();
    m_stream = avformat_new_stream(m_format, nullptr);
    if (!m_encoder || !m_frame || !m_packet || !m_stream)
        return Fail(ErrorKind::OutOfMemory, "out of memory for the clip's encoder");

    // yuv420p halves the colour planes, so both sides are made even.
    m_encoder->width = options.width & ~1;
    m_encoder->height = options.height & ~1;
    m_encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    m_encoder->time_base = kMilliseconds;
    const double fps = std::clamp(options.framesPerSecond, 1.0, 120.0);
    m_encoder->framerate = av_d2q(fps, 1000);
    // A keyframe roughly every two seconds: 30 fps gives 60 frames, and 1 fps gives 2.
    m_encoder->gop_size = std::max(1, int(std::lround(fps * 2)));
    // 0 lets libavcodec pick the thread count.
    m_encoder->thread_count = 0;
    // MP4 wants the codec headers once in the stream's extradata rather than in every keyframe.
    if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
        m_encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* codecOptions = nullptr;
    // A positive bit rate selects rate control; otherwise the quality is set by crf, clamped to
    // 0..63.
    if (options.bitRate > 0) {
        m_encoder->bit_rate = options.bitRate;
    } else {
        av_dict_set_int(&codecOptions, "crf", std::clamp(options.crf, 0, 63), 0);
        // With libvpx-vp9, crf together with a bit rate of 0 selects constant quality.
        if (!mp4) m_encoder->bit_rate = 0;
    }
    if (mp4) {
        av_dict_set(&codecOptions, "preset", "medium", 0);
        // The profile every phone's and browser's player takes.
        av_dict_set(&codecOptions, "profile", "high", 0);
    } else {
        // The faster of libvpx's good settings: a sticker encodes in seconds, not minutes.
        av_dict_set(&codecOptions, "deadline", "good", 0);
        av_dict_set(&codecOptions, "cpu-used", "4", 0);
        av_dict_set(&codecOptions, "row-mt", "1", 0);
    }
    const int opened = avcodec_open2(m_encoder, codec, &codecOptions);
    // The dictionary is freed whether or not the encoder opened.
    av_dict_free(&codecOptions);
    if (opened < 0)
        return EncodingError(std::string("the ") + encoderName + " encoder cannot start");
    // Copied after opening, so the stream also gets the extradata the encoder made.
    if (avcodec_parameters_from_context(m_stream->codecpar, m_encoder) < 0)
        return EncodingError("the clip's coding parameters cannot be set");
    // The muxer may pick another time base when it writes the header; send rescales every packet
    // to whatever the stream ends up with.
    m_stream->time_base = kMilliseconds;
    m_stream->avg_frame_rate = m_encoder->framerate;

    m_frame->format = m_encoder->pix_fmt;
    m_frame->width = m_encoder->width;
    m_frame->height = m_encoder->height;
    // Allocated once and reused for every frame.
    if (av_frame_get_buffer(m_frame, 0) < 0)
        return Fail(ErrorKind::OutOfMemory, "out of memory for the clip's frame");

    if (avio_open(&m_format->pb, m_path.c_str(), AVIO_FLAG_WRITE) < 0)
        return Fail(ErrorKind::CannotWrite, "the clip's temporary file cannot be written");
    AVDictionary* muxerOptions = nullptr;
    // The index before the frames, so playing starts while the file still downloads.
    if (mp4) av_dict_set(&muxerOptions, "movflags", "+faststart", 0);
    // Options for the mp4 muxer only; WebM gets an empty dictionary.
    const int header = avformat_write_header(m_format, &muxerOptions);
    av_dict_free(&muxerOptions);
    if (header < 0) return EncodingError("the clip's header cannot be written");
    return {};
}

// A null frame starts draining: the loop then runs until the encoder reports the end.
Result<void> ClipEncoder::send(const AVFrame* frame) {
    if (avcodec_send_frame(m_encoder, frame) < 0)
        return EncodingError("the encoder refused a frame");
    while (true) {
        const int received = avcodec_receive_packet(m_encoder, m_packet);
        // EAGAIN means the encoder wants more input, and EOF means it is drained; neither is a
        // failure.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return {};
        if (received < 0) return EncodingError("the encoder failed");
        // The encoder's pts is the frame's time in milliseconds, so the map gives the packet its
        // frame's length; the entry is erased once used.
        if (auto length = m_durations.find(m_packet->pts); length != m_durations.end()) {
            m_packet->duration = length->second;
            m_durations.erase(length);
        }
        av_packet_rescale_ts(m_packet, m_encoder->time_base, m_stream->time_base);
        m_packet->stream_index = m_stream->index;
        // Takes the packet's data, whatever it returns.
        if (av_interleaved_write_frame(m_format, m_packet) < 0)
            return EncodingError("the clip's frame cannot be written");
        // Checked after each packet, so the file stops growing soon after it passes the limit; the
        // shift turns bytes into MB.
        if (avio_tell(m_format->pb) > kMaxWrittenClipBytes)
            return Fail(ErrorKind::FileTooLarge,
                        "the clip grew past " + std::to_string(kMaxWrittenClipBytes >> 20) + " MB");
    }
}

Result<void> ClipEncoder::write(const PixelView& pixels, std::int64_t timeMs,
                                std::int64_t durationMs) {
    if (m_failure) return *m_failure;
    if (m_finished) return fail(Fail(VideoError::EncodingFailed, "the clip is already finished"));
    if (pixels.isEmpty() || pixels.width != m_options.width || pixels.height != m_options.height)
        return fail(Fail(VideoError::EncodingFailed, "a frame of another size than the clip's"));
    // Times must be non-negative and strictly increasing; the first frame may be at 0, since
    // m_lastTime starts at -1.
    if (timeMs <= m_lastTime || timeMs < 0)
        return fail(Fail(VideoError::EncodingFailed, "frames must come in time order"));
    m_lastTime = timeMs;
    // The cached context is reused as long as the source and target sizes stay the same.
    m_scale = sws_getCachedContext(m_scale, pixels.width, pixels.height, AV_PIX_FMT_RGB32,
                                   m_frame->width, m_frame->height, m_encoder->pix_fmt, SWS_BICUBIC,
                                   nullptr, nullptr, nullptr);
    if (!m_scale) return fail(EncodingError("the frame's pixels cannot be converted"));
    // The encoder may still hold the last frame's buffer as a reference.
    if (av_frame_make_writable(m_frame) < 0)
        return fail(Fail(ErrorKind::OutOfMemory, "out of memory for the clip's frame"));
    // RGB32 is a single packed plane, so only the first pointer and stride are used.
    const std::uint8_t* source[4] = {reinterpret_cast<const std::uint8_t*>(pixels.pixels), nullptr,
                                     nullptr, nullptr};
    const int sourceStride[4] = {int(pixels.strideBytes), 0, 0, 0};
    sws_scale(m_scale, source, sourceStride, 0, pixels.height, m_frame->data, m_frame->linesize);
    m_frame->pts = timeMs;
    // A frame's length is at least 1 ms, so a zero or negative duration becomes 1.
    m_durations[timeMs] = std::max<std::int64_t>(durationMs, 1);
    if (auto sent = send(m_frame); !sent) return fail(sent.failure());
    return {};
}

Result<std::vector<std::uint8_t>> ClipEncoder::finish() {
    if (m_failure) return *m_failure;
    if (m_finished) return Fail(VideoError::EncodingFailed, "the clip is already finished");
    // Set before the checks, so a clip without frames cannot be finished by a second call either.
    m_finished = true;
    if (m_lastTime < 0) return fail(Fail(VideoError::EncodingFailed, "a clip needs a frame"));
    if (auto drained = send(nullptr); !drained) return fail(drained.failure());
    if (av_write_trailer(m_format) < 0) return fail(EncodingError("the clip cannot be finished"));
    // Closing flushes every byte to the file before it is read back.
    if (avio_closep(&m_format->pb) < 0)
        return fail(Fail(ErrorKind::CannotWrite, "the clip's temporary file cannot be written"));

    const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    // The size is checked against the same limit before memory is reserved for it.
    if (fd < 0 || fstat(fd, &status) != 0 || status.st_size > kMaxWrittenClipBytes) {
        if (fd >= 0) close(fd);
        return fail(Fail(ErrorKind::InputOutput, "the written clip cannot be read back"));
    }
    std::vector<std::uint8_t> bytes(std::size_t(status.st_size));
    std::size_t done = 0;
    // Loops over short reads; a read that returns 0 or an error stops it, and the size check after
    // the loop turns that into a failure.
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got <= 0) break;
        done += std::size_t(got);
    }
    close(fd);
    if (done != bytes.size())
        return fail(Fail(ErrorKind::InputOutput, "the written clip cannot be read back"));
    return bytes;
}

}  // namespace

// When open fails, QC_TRY returns its error and the half-opened encoder is destroyed, which frees
// what it had allocated and removes its temporary file.
Result<std::unique_ptr<ClipWriter>> OpenClipEncoder(const ClipWriteOptions& options) {
    auto encoder = std::make_unique<ClipEncoder>();
    QC_TRY(encoder->open(options));
    return std::unique_ptr<ClipWriter>(std::move(encoder));
}

}  // namespace qc
