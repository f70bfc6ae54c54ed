#include "video/clip_reader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "video/clip_source.h"
#include "video/ffmpeg_setup.h"
#include "video/frame_converter.h"
#include "video/frame_turning.h"
#include "video/video_errors.h"

namespace qc {
namespace {

// How long a frame shows when neither the next frame nor the container says: a tenth of a
// second, the pace of most animated pictures.
constexpr std::int64_t kFallbackFrameMs = 100;
// A frame shown longer than this is taken for a timing error of a damaged file.
constexpr std::int64_t kLongestFrameMs = 10'000;

constexpr AVRational kMilliseconds{1, 1000};

std::string WithLibraryMessage(std::string message) {
    const std::string detail = LastFfmpegMessage();
    if (!detail.empty()) message += " (ffmpeg: " + detail + ")";
    return message;
}

std::int64_t OwnDurationOf(const AVFrame& frame) {
#if LIBAVUTIL_VERSION_MAJOR >= 58
    return frame.duration;
#else
    return frame.pkt_duration;
#endif
}

}  // namespace

struct ClipReader::Decoding {
    ClipOpenOptions options;
    std::unique_ptr<ClipSource> source;
    ClipInfo info;
    AVCodecContext* decoder = nullptr;
    AVPacket* packet = nullptr;
    // The frame next() hands out next, decoded but not yet converted, and the one after it,
    // whose time ends it.
    AVFrame* held = nullptr;
    AVFrame* ahead = nullptr;
    bool haveHeld = false;
    std::int64_t heldMs = 0;
    FrameConverter converter;

    // The size the decoder gives, before turning.
    int codedWidth = 0;
    int codedHeight = 0;
    AVRational timeBase{1, 1000};
    // The stream time that is 0 ms: the stream's start, or its first frame's time.
    std::int64_t originTime = AV_NOPTS_VALUE;
    std::int64_t defaultFrameMs = kFallbackFrameMs;
    std::int64_t lastTimeMs = -1;
    // After a seek: frames that end before this time are decoded and passed over.
    std::int64_t skipBeforeMs = -1;

    bool draining = false;  // the decoder has been told the data ended
    bool ended = false;     // next() gives nothing more until a seek
    bool brokeOff = false;
    bool anyFrame = false;
    std::optional<Error> failure;

    ~Decoding() {
        av_frame_free(&held);
        av_frame_free(&ahead);
        av_packet_free(&packet);
        avcodec_free_context(&decoder);
    }

    Result<void> openDecoder();
    Result<bool> decodeInto(AVFrame* frame);
    std::int64_t timeOf(const AVFrame& frame);
    std::int64_t lastDurationOf(const AVFrame& frame) const;
    Result<void> seekSource(std::int64_t timeMs);
    void restart(std::int64_t skipBeforeMs);
};

Result<void> ClipReader::Decoding::openDecoder() {
    const AVStream* stream = source->stream();
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return Fail(VideoError::UnsupportedCoding,
                    "this FFmpeg has no decoder for " + info.codingName);
    decoder = avcodec_alloc_context3(codec);
    packet = av_packet_alloc();
    held = av_frame_alloc();
    ahead = av_frame_alloc();
    if (!decoder || !packet || !held || !ahead)
        return Fail(ErrorKind::OutOfMemory, "out of memory for the clip's decoder");
    if (avcodec_parameters_to_context(decoder, stream->codecpar) < 0)
        return Fail(VideoError::ClipDamaged, "the clip's coding parameters cannot be used");
    decoder->pkt_timebase = stream->time_base;
    // The decoder refuses larger frames itself, before allocating them.
    decoder->max_pixels = std::int64_t(options.maxSide) * options.maxSide;
    decoder->thread_count = options.decoderThreads;
    if (avcodec_open2(decoder, codec, nullptr) < 0)
        return Fail(VideoError::ClipDamaged, WithLibraryMessage("the clip's decoder cannot start"));
    codedWidth = stream->codecpar->width;
    codedHeight = stream->codecpar->height;
    timeBase = stream->time_base;
    if (timeBase.num <= 0 || timeBase.den <= 0) timeBase = AVRational{1, 1000};
    if (stream->start_time != AV_NOPTS_VALUE) originTime = stream->start_time;
    if (info.framesPerSecond > 0)
        defaultFrameMs =
            std::llround(std::clamp(1000.0 / info.framesPerSecond, 1.0, double(kLongestFrameMs)));
    return {};
}

// One more decoded frame into `frame`: true, or false at the end of the data.
Result<bool> ClipReader::Decoding::decodeInto(AVFrame* frame) {
    // Every turn either feeds a packet or meets a decoder error; both are counted, so damaged
    // data the decoder keeps refusing ends the clip instead of reading on for ever.
    for (int turns = 0; turns < 2 * kMaxPacketsWithoutFrame; ++turns) {
        const int received = avcodec_receive_frame(decoder, frame);
        if (received == 0) {
            if (frame->width > options.maxSide || frame->height > options.maxSide) {
                av_frame_unref(frame);
                return Fail(VideoError::FrameTooLarge, "a frame of the clip is larger than " +
                                                           std::to_string(options.maxSide) +
                                                           " on a side");
            }
            return true;
        }
        if (received == AVERROR_EOF) return false;
        // A frame the decoder could not make: skipped, as players do.
        if (received != AVERROR(EAGAIN)) continue;
        if (draining) return false;
        switch (source->readPacket(packet)) {
            case ClipSource::PacketRead::Packet:
                // A packet the decoder refuses is skipped; the next key frame recovers.
                avcodec_send_packet(decoder, packet);
                av_packet_unref(packet);
                break;
            case ClipSource::PacketRead::End:
                avcodec_send_packet(decoder, nullptr);
                draining = true;
                break;
            case ClipSource::PacketRead::Interrupted:
                return Fail(VideoError::ClipDamaged, "reading the clip took too long");
        }
    }
    return Fail(VideoError::ClipDamaged,
                WithLibraryMessage("no frame could be decoded from the clip's data"));
}

std::int64_t ClipReader::Decoding::timeOf(const AVFrame& frame) {
    std::int64_t time = frame.best_effort_timestamp;
    if (time == AV_NOPTS_VALUE) time = frame.pts;
    const std::int64_t guess = lastTimeMs < 0 ? 0 : lastTimeMs + defaultFrameMs;
    if (time == AV_NOPTS_VALUE) return lastTimeMs = guess;
    if (originTime == AV_NOPTS_VALUE) originTime = time;
    std::int64_t sinceOrigin = 0;
    // Damaged timestamps can be anything; one that overflows is treated as missing.
    if (__builtin_sub_overflow(time, originTime, &sinceOrigin)) return lastTimeMs = guess;
    const std::int64_t ms = av_rescale_q(sinceOrigin, timeBase, kMilliseconds);
    if (ms == INT64_MIN) return lastTimeMs = guess;
    return lastTimeMs = std::max<std::int64_t>(ms, 0);
}

std::int64_t ClipReader::Decoding::lastDurationOf(const AVFrame& frame) const {
    const std::int64_t own = OwnDurationOf(frame);
    if (own > 0) {
        const std::int64_t ms = av_rescale_q(own, timeBase, kMilliseconds);
        if (ms > 0 && ms <= kLongestFrameMs) return ms;
    }
    return defaultFrameMs;
}

Result<void> ClipReader::Decoding::seekSource(std::int64_t timeMs) {
    const std::int64_t origin = originTime == AV_NOPTS_VALUE ? 0 : originTime;
    std::int64_t target = origin;
    // A damaged start time near the limits of the type seeks to the start instead of wrapping.
    if (__builtin_add_overflow(origin, av_rescale_q(timeMs, kMilliseconds, timeBase), &target))
        target = origin;
    source->startWork();
    // The APNG demuxer keeps state from frame to frame and cannot seek; where the container
    // cannot, the clip is opened afresh from its bytes, which are still in memory.
    if (info.containerName != "apng" && source->seek(target)) return {};
    auto reopened = ClipSource::Open(source->bytes(), options);
    QC_TRY(reopened);
    source = std::move(reopened.value());
    return {};
}

void ClipReader::Decoding::restart(std::int64_t skipBefore) {
    avcodec_flush_buffers(decoder);
    av_frame_unref(held);
    av_frame_unref(ahead);
    haveHeld = false;
    draining = false;
    ended = false;
    brokeOff = false;
    lastTimeMs = -1;
    skipBeforeMs = skipBefore;
}

Result<ClipReader> ClipReader::Open(ClipBytes bytes, const ClipOpenOptions& options) {
    auto source = ClipSource::Open(std::move(bytes), options);
    QC_TRY(source);
    auto decoding = std::make_unique<Decoding>();
    decoding->options = options;
    decoding->source = std::move(source.value());
    decoding->info = decoding->source->describe();
    ClipInfo& info = decoding->info;
    if (info.durationMs > kMaxClipMs) {
        info.longerThanLimit = true;
        if (!options.takeFirstMinute)
            return Fail(VideoError::ClipTooLong,
                        "the clip is " + std::to_string(info.durationMs / 1000) +
                            " s long, longer than " + std::to_string(kMaxClipMs / 1000) + " s");
    }
    QC_TRY(decoding->openDecoder());
    return ClipReader(std::move(decoding));
}

ClipReader::ClipReader(std::unique_ptr<Decoding> decoding) : m(std::move(decoding)) {}
ClipReader::ClipReader(ClipReader&&) noexcept = default;
ClipReader& ClipReader::operator=(ClipReader&&) noexcept = default;
ClipReader::~ClipReader() = default;

const ClipInfo& ClipReader::info() const {
    return m->info;
}

bool ClipReader::brokeOff() const {
    return m->brokeOff;
}

Result<std::optional<ClipFrame>> ClipReader::next() {
    using Frame = std::optional<ClipFrame>;
    if (m->failure) return *m->failure;
    if (m->ended) return Frame();
    m->source->startWork();
    // Damage before the first frame is a failure that stays; after it, the end of the clip.
    auto fail = [this](const Error& error) -> Result<Frame> {
        if (!m->anyFrame || error.kind != VideoError::ClipDamaged) {
            m->failure = error;
            return error;
        }
        m->brokeOff = true;
        return Frame();
    };

    if (!m->haveHeld) {
        auto got = m->decodeInto(m->held);
        if (!got) {
            m->ended = true;
            return fail(got.failure());
        }
        if (!*got) {
            m->ended = true;
            if (!m->anyFrame)
                return fail(Fail(VideoError::ClipDamaged,
                                 WithLibraryMessage("the clip holds no frame that decodes")));
            return Frame();
        }
        m->haveHeld = true;
        m->heldMs = m->timeOf(*m->held);
        m->anyFrame = true;
    }

    // One frame ahead: its time is when the held one ends. After a seek, frames that end
    // before the time sought are passed over here.
    bool haveAhead = false;
    std::int64_t aheadMs = 0;
    while (true) {
        auto got = m->decodeInto(m->ahead);
        // Damage here ends the clip after the held frame (or fails for good, see fail).
        if (!got)
            if (auto ended = fail(got.failure()); !ended) return ended;
        haveAhead = got && *got;
        if (!haveAhead) break;
        aheadMs = m->timeOf(*m->ahead);
        if (aheadMs > m->skipBeforeMs) break;
        av_frame_unref(m->held);
        av_frame_move_ref(m->held, m->ahead);
        m->heldMs = aheadMs;
    }
    m->skipBeforeMs = -1;

    if (m->heldMs >= kMaxClipMs) {
        m->info.longerThanLimit = true;
        m->ended = true;
        return Frame();
    }
    std::int64_t durationMs = haveAhead ? aheadMs - m->heldMs : m->lastDurationOf(*m->held);
    // Frames out of order or at one time (damaged timing) still show for a moment.
    if (durationMs <= 0 || durationMs > kLongestFrameMs) durationMs = m->defaultFrameMs;
    durationMs = std::min(durationMs, kMaxClipMs - m->heldMs);

    auto image = m->converter.convert(*m->held, m->codedWidth, m->codedHeight);
    if (image) image = TurnClockwise(*image, m->info.rotationDegrees);
    if (!image) {
        m->failure = image.failure();
        return image.failure();
    }
    ClipFrame frame{std::move(image.value()), m->heldMs, durationMs};
    av_frame_unref(m->held);
    if (haveAhead) {
        av_frame_move_ref(m->held, m->ahead);
        m->heldMs = aheadMs;
    } else {
        m->haveHeld = false;
        m->ended = true;
    }
    return Frame(std::move(frame));
}

Result<void> ClipReader::rewind() {
    return seekTo(0);
}

Result<void> ClipReader::seekTo(std::int64_t timeMs) {
    if (m->failure) return *m->failure;
    timeMs = std::clamp<std::int64_t>(timeMs, 0, kMaxClipMs);
    if (auto sought = m->seekSource(timeMs); !sought) {
        m->failure = sought.failure();
        return sought;
    }
    m->restart(timeMs > 0 ? timeMs : -1);
    return {};
}

Result<std::int64_t> ClipReader::countFrames() {
    if (m->failure) return *m->failure;
    QC_TRY(m->seekSource(0));
    std::int64_t frames = 0;
    while (true) {
        const auto read = m->source->readPacket(m->packet);
        if (read == ClipSource::PacketRead::Interrupted)
            return Fail(VideoError::ClipDamaged, "counting the clip's frames took too long");
        if (read == ClipSource::PacketRead::End) break;
        av_packet_unref(m->packet);
        ++frames;
    }
    QC_TRY(rewind());
    return frames;
}

}  // namespace qc
