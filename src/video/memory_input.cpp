/*
 * Presents a shared byte buffer to FFmpeg as an AVIOContext. Create builds the context with Read
 * and Seek as callbacks and the object itself as their opaque pointer. The callbacks move a
 * private position over the bytes, and Read also draws down the budget set by startBudget. An
 * exhausted budget makes Read return AVERROR_EXIT and raises overBudget, so a caller can tell a
 * read that was cut short from a damaged file.
 */
#include "video/memory_input.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "video/video_errors.h"

namespace qc {
namespace {

// FFmpeg's own default for file input; larger buffers only copy more ahead of need.
constexpr int kBufferBytes = 32 * 1024;

}  // namespace

Result<std::unique_ptr<MemoryInput>> MemoryInput::Create(ClipBytes bytes) {
    if (!bytes) return Fail(VideoError::NotAClip, "no clip bytes");
    std::unique_ptr<MemoryInput> input(new MemoryInput(std::move(bytes)));
    // The buffer comes from av_malloc because the destructor frees it with av_freep.
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
    if (!buffer) return Fail(ErrorKind::OutOfMemory, "out of memory for the clip's reader");
    input->m_context =
        avio_alloc_context(buffer, kBufferBytes, 0, input.get(), &Read, nullptr, &Seek);
    if (!input->m_context) {
        // The context was never made, so nothing owns the buffer yet and it is freed here.
        av_free(buffer);
        return Fail(ErrorKind::OutOfMemory, "out of memory for the clip's reader");
    }
    return input;
}

MemoryInput::~MemoryInput() {
    if (!m_context) return;
    // FFmpeg may have swapped the buffer for one of its own; the context owns whichever it is.
    av_freep(&m_context->buffer);
    avio_context_free(&m_context);
}

int MemoryInput::Read(void* opaque, std::uint8_t* buffer, int size) {
    auto* input = static_cast<MemoryInput*>(opaque);
    if (size <= 0) return 0;
    const std::size_t total = input->m_bytes->size();
    // The end is checked before the budget, so a read at the end reports end of file even when no
    // budget is left.
    if (input->m_position >= total) return AVERROR_EOF;
    if (input->m_budget <= 0) {
        input->m_overBudget = true;
        return AVERROR_EXIT;
    }
    const std::size_t count = std::min<std::size_t>(
        {std::size_t(size), total - input->m_position, std::size_t(input->m_budget)});
    std::memcpy(buffer, input->m_bytes->data() + input->m_position, count);
    input->m_position += count;
    input->m_budget -= std::int64_t(count);
    return int(count);
}

std::int64_t MemoryInput::Seek(void* opaque, std::int64_t offset, int whence) {
    auto* input = static_cast<MemoryInput*>(opaque);
    const auto total = std::int64_t(input->m_bytes->size());
    // AVSEEK_FORCE is only a hint, so it is masked off before the mode is tested.
    whence &= ~AVSEEK_FORCE;
    // AVSEEK_SIZE asks for the total length without moving the position.
    if (whence == AVSEEK_SIZE) return total;
    std::int64_t base = 0;
    if (whence == SEEK_CUR)
        base = std::int64_t(input->m_position);
    else if (whence == SEEK_END)
        base = total;
    else if (whence != SEEK_SET)
        return AVERROR(EINVAL);
    // Checked before adding, so a damaged offset near the int64 limits cannot wrap.
    if (offset < -base || offset > total - base) return AVERROR(EINVAL);
    // The position may equal the total; the next Read then reports end of file.
    input->m_position = std::size_t(base + offset);
    return std::int64_t(input->m_position);
}

}  // namespace qc
