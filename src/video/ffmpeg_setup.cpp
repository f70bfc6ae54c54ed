/*
 * Sends FFmpeg's log output to a callback that keeps only warnings and errors, holding the latest
 * one under a lock for LastFfmpegMessage and echoing it to stderr when asked. SetUpFfmpeg installs
 * the callback and the allocation cap once per process.
 */
#include "video/ffmpeg_setup.h"

extern "C" {
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace qc {
namespace {

// Decoder threads log too, so the message is shared behind a lock.
std::mutex g_lock;
std::string g_last;
bool g_echo = false;

void KeepMessage(void* context, int level, const char* format, va_list arguments) {
    // FFmpeg's levels get less severe as they rise, so info, verbose and debug messages are
    // dropped here.
    if (level > AV_LOG_WARNING) return;
    char line[1024];
    // The prefix flag carries state between calls to av_log_format_line2; starting at 1 lets this
    // line take its context's prefix.
    int printPrefix = 1;
    av_log_format_line2(context, level, format, arguments, line, sizeof line, &printPrefix);
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (text.empty()) return;
    // The echo happens before the lock, so concurrent echoes may interleave on stderr, while the
    // stored message stays guarded.
    if (g_echo) std::fprintf(stderr, "ffmpeg: %s\n", text.c_str());
    std::lock_guard<std::mutex> hold(g_lock);
    g_last = std::move(text);
}

}  // namespace

void SetUpFfmpeg() {
    static std::once_flag once;
    std::call_once(once, [] {
        g_echo = std::getenv("QUIPCANVAS_FFMPEG_LOG") != nullptr;
        av_log_set_callback(KeepMessage);
        av_max_alloc(kMaxFfmpegAllocation);
    });
}

std::string LastFfmpegMessage() {
    std::lock_guard<std::mutex> hold(g_lock);
    return g_last;
}

}  // namespace qc
