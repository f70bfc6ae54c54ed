#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "base/result.h"
#include "video/clip_info.h"
#include "video/memory_input.h"

struct AVFormatContext;
struct AVPacket;
struct AVStream;

namespace qc {

// The demuxing half of a clip reader: the container opened over bytes in memory, limited to
// the formats and codings we read, its video stream chosen and every other stream discarded.
class ClipSource {
  public:
    static Result<std::unique_ptr<ClipSource>> Open(ClipBytes bytes,
                                                    const ClipOpenOptions& options);
    ~ClipSource();
    ClipSource(const ClipSource&) = delete;
    ClipSource& operator=(const ClipSource&) = delete;

    AVFormatContext* format() { return m_format; }
    AVStream* stream();
    const ClipBytes& bytes() const { return m_bytes; }
    // What the container says of the video stream (longerThanLimit left to the reader).
    ClipInfo describe();

    // Starts the allowance of one call: a deadline and a budget of bytes read.
    void startWork();

    enum class PacketRead { Packet, End, Interrupted };
    // The next packet of the video stream into `packet` (the caller unrefs it). End covers a
    // container that breaks off as well as the end of the data.
    PacketRead readPacket(AVPacket* packet);
    // To the last key frame at or before `streamTime` (in the stream's time base); false when
    // the container cannot seek.
    bool seek(std::int64_t streamTime);

  private:
    ClipSource(ClipBytes bytes, const ClipOpenOptions& options)
        : m_bytes(std::move(bytes)), m_options(options) {}
    Result<void> open();
    static int Interrupted(void* opaque);

    ClipBytes m_bytes;
    ClipOpenOptions m_options;
    std::unique_ptr<MemoryInput> m_input;
    AVFormatContext* m_format = nullptr;
    int m_streamIndex = -1;
    std::chrono::steady_clock::time_point m_deadline;
};

}  // namespace qc
