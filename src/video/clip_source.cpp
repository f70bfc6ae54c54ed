#include "video/clip_source.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/bitmap.h"
#include "video/ffmpeg_setup.h"
#include "video/video_errors.h"

namespace qc {
namespace {

// The containers a dropped clip comes in. Every other demuxer stays out: some (HLS, concat,
// image sequences) open further files by name, others are attack surface we never need.
constexpr const char* kContainers = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,apng";

// The codings we decode; FFmpeg picks its preferred decoder for each (dav1d for AV1).
constexpr AVCodecID kCodings[] = {AV_CODEC_ID_H264, AV_CODEC_ID_HEVC, AV_CODEC_ID_VP8,
                                  AV_CODEC_ID_VP9,  AV_CODEC_ID_AV1,  AV_CODEC_ID_APNG};

// Room for a demuxer to read the file a few times over (an MP4 whose index is at the end, a
// Matroska file without cues probed twice) but not without end.
std::int64_t WorkBudget(std::size_t fileBytes) {
    return 4 * std::int64_t(fileBytes) + 16 * 1024 * 1024;
}

bool Readable(AVCodecID id) {
    return std::find(std::begin(kCodings), std::end(kCodings), id) != std::end(kCodings);
}

// Decoder names for FFmpeg's codec whitelist, so that probing the streams opens no decoder
// but ours (not even for a sound stream).
std::string DecoderNames() {
    std::string names;
    for (AVCodecID id : kCodings)
        if (const AVCodec* decoder = avcodec_find_decoder(id)) {
            if (!names.empty()) names += ',';
            names += decoder->name;
        }
    return names;
}

// Nested files (an MP4's external data references, playlists) are never opened.
int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

std::string WithLibraryMessage(std::string message) {
    const std::string detail = LastFfmpegMessage();
    if (!detail.empty()) message += " (ffmpeg: " + detail + ")";
    return message;
}

Result<void> CheckFrameSize(std::int64_t width, std::int64_t height, std::size_t fileBytes,
                            int maxSide) {
    if (width <= 0 || height <= 0)
        return Fail(VideoError::FrameTooLarge, "the clip's frames have no size");
    if (width > maxSide || height > maxSide)
        return Fail(VideoError::FrameTooLarge, "the clip's frames are " + std::to_string(width) +
                                                   " x " + std::to_string(height) +
                                                   ", larger than " + std::to_string(maxSide) +
                                                   " on a side");
    if (!PlausibleForFileSize(width, height, fileBytes, kMaxClipPixelsPerByte))
        return Fail(VideoError::FrameTooLarge,
                    "the clip claims frames far larger than its file could hold");
    return {};
}

int RotationOf(const AVStream* stream) {
#if LIBAVFORMAT_VERSION_MAJOR < 61
    const auto* matrix = reinterpret_cast<const std::int32_t*>(
        av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr));
#else
    const AVPacketSideData* data =
        av_packet_side_data_get(stream->codecpar->coded_side_data,
                                stream->codecpar->nb_coded_side_data, AV_PKT_DATA_DISPLAYMATRIX);
    const auto* matrix = data ? reinterpret_cast<const std::int32_t*>(data->data) : nullptr;
#endif
    if (!matrix) return 0;
    // FFmpeg gives the angle counter-clockwise; people and players speak of clockwise turns.
    const double angle = -av_display_rotation_get(matrix);
    if (std::isnan(angle)) return 0;
    const int quarter = int(std::lround(angle / 90.0));
    return ((quarter % 4) + 4) % 4 * 90;
}

}  // namespace

Result<std::unique_ptr<ClipSource>> ClipSource::Open(ClipBytes bytes,
                                                     const ClipOpenOptions& options) {
    SetUpFfmpeg();
    if (!bytes || bytes->empty()) return Fail(VideoError::NotAClip, "the clip file is empty");
    std::unique_ptr<ClipSource> source(new ClipSource(std::move(bytes), options));
    QC_TRY(source->open());
    return source;
}

ClipSource::~ClipSource() {
    // Closing leaves our own I/O context alone; m_input frees it after.
    avformat_close_input(&m_format);
}

AVStream* ClipSource::stream() {
    return m_format->streams[m_streamIndex];
}

void ClipSource::startWork() {
    m_input->startBudget(WorkBudget(m_bytes->size()));
    m_deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(m_options.workDeadlineMs);
}

int ClipSource::Interrupted(void* opaque) {
    auto* source = static_cast<ClipSource*>(opaque);
    return source->m_input->overBudget() || std::chrono::steady_clock::now() > source->m_deadline;
}

Result<void> ClipSource::open() {
    auto input = MemoryInput::Create(m_bytes);
    QC_TRY(input);
    m_input = std::move(input.value());
    startWork();

    m_format = avformat_alloc_context();
    if (!m_format) return Fail(ErrorKind::OutOfMemory, "out of memory for the clip's reader");
    m_format->pb = m_input->context();
    m_format->io_open = &RefuseNestedOpen;
    m_format->interrupt_callback = {&Interrupted, this};
    AVDictionary* formatOptions = nullptr;
    av_dict_set(&formatOptions, "format_whitelist", kContainers, 0);
    av_dict_set(&formatOptions, "codec_whitelist", DecoderNames().c_str(), 0);
    const int opened = avformat_open_input(&m_format, nullptr, nullptr, &formatOptions);
    av_dict_free(&formatOptions);
    if (opened < 0) {
        // avformat_open_input has freed the context on failure.
        return Fail(VideoError::NotAClip, WithLibraryMessage("not a video clip of a kind we read"));
    }

    // The first video stream that is no cover picture; sound and everything else is skipped
    // by the demuxer from here on.
    bool anyVideo = false;
    for (unsigned i = 0; i < m_format->nb_streams; ++i) {
        AVStream* candidate = m_format->streams[i];
        candidate->discard = AVDISCARD_ALL;
        if (candidate->codecpar->codec_type != AVMEDIA_TYPE_VIDEO ||
            (candidate->disposition & AV_DISPOSITION_ATTACHED_PIC))
            continue;
        anyVideo = true;
        if (m_streamIndex < 0 && Readable(candidate->codecpar->codec_id)) {
            m_streamIndex = int(i);
            candidate->discard = AVDISCARD_DEFAULT;
        }
    }
    if (m_streamIndex < 0) {
        if (anyVideo)
            return Fail(VideoError::UnsupportedCoding,
                        "the clip's video is in a coding we do not decode");
        return Fail(VideoError::NotAClip, "the file holds no video");
    }

    // Refused on the header's word before probing decodes a frame of that size.
    const AVCodecParameters* header = stream()->codecpar;
    if (header->width != 0 || header->height != 0)
        QC_TRY(CheckFrameSize(header->width, header->height, m_bytes->size(), m_options.maxSide));

    // Probing decodes a few frames; each decoder it opens keeps to our size and one thread.
    std::vector<AVDictionary*> streamOptions(m_format->nb_streams, nullptr);
    const std::string maxPixels =
        std::to_string(std::int64_t(m_options.maxSide) * m_options.maxSide);
    for (AVDictionary*& options : streamOptions) {
        av_dict_set(&options, "max_pixels", maxPixels.c_str(), 0);
        av_dict_set(&options, "threads", "1", 0);
    }
    const int probed = avformat_find_stream_info(m_format, streamOptions.data());
    for (AVDictionary*& options : streamOptions) av_dict_free(&options);
    if (m_input->overBudget() || std::chrono::steady_clock::now() > m_deadline)
        return Fail(VideoError::ClipDamaged, "reading the clip's header took too long");
    if (probed < 0)
        return Fail(VideoError::ClipDamaged,
                    WithLibraryMessage("the clip's streams cannot be read"));
    QC_TRY(CheckFrameSize(header->width, header->height, m_bytes->size(), m_options.maxSide));
    return {};
}

ClipSource::PacketRead ClipSource::readPacket(AVPacket* packet) {
    while (true) {
        const int read = av_read_frame(m_format, packet);
        if (read < 0) {
            if (m_input->overBudget() || std::chrono::steady_clock::now() > m_deadline)
                return PacketRead::Interrupted;
            return PacketRead::End;
        }
        if (packet->stream_index == m_streamIndex) return PacketRead::Packet;
        av_packet_unref(packet);
        if (std::chrono::steady_clock::now() > m_deadline) return PacketRead::Interrupted;
    }
}

ClipInfo ClipSource::describe() {
    const AVStream* video = stream();
    const AVCodecParameters* header = video->codecpar;
    ClipInfo info;
    info.width = header->width;
    info.height = header->height;
    info.framesInContainer = std::max<std::int64_t>(video->nb_frames, 0);
    if (video->duration != AV_NOPTS_VALUE && video->duration > 0)
        info.durationMs = av_rescale_q(video->duration, video->time_base, AVRational{1, 1000});
    else if (m_format->duration != AV_NOPTS_VALUE && m_format->duration > 0)
        info.durationMs = av_rescale(m_format->duration, 1000, AV_TIME_BASE);
    AVRational rate = video->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) rate = video->r_frame_rate;
    if (rate.num > 0 && rate.den > 0) info.framesPerSecond = av_q2d(rate);
    info.codingName = avcodec_get_name(header->codec_id);
    info.containerName = m_format->iformat->name;
    info.rotationDegrees = RotationOf(video);
    if (info.rotationDegrees % 180 != 0) std::swap(info.width, info.height);
    const AVPixFmtDescriptor* pixels = av_pix_fmt_desc_get(AVPixelFormat(header->format));
    info.hasAlpha = pixels && (pixels->flags & AV_PIX_FMT_FLAG_ALPHA);
    return info;
}

bool ClipSource::seek(std::int64_t streamTime) {
    return av_seek_frame(m_format, m_streamIndex, streamTime, AVSEEK_FLAG_BACKWARD) >= 0;
}

}  // namespace qc
