#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/result.h"
#include "video/clip_info.h"

struct AVIOContext;

namespace qc {

// FFmpeg's view of a clip in memory: reads and seeks never leave the bytes, and a read past
// the end is end of file, never zeros. Reads count against a budget, so a damaged file whose
// demuxer keeps seeking back cannot loop for ever.
class MemoryInput {
  public:
    static Result<std::unique_ptr<MemoryInput>> Create(ClipBytes bytes);
    ~MemoryInput();
    MemoryInput(const MemoryInput&) = delete;
    MemoryInput& operator=(const MemoryInput&) = delete;

    AVIOContext* context() { return m_context; }
    std::size_t size() const { return m_bytes->size(); }

    // Starts counting anew: from now on at most `bytes` are handed out, then reads fail.
    void startBudget(std::int64_t bytes) {
        m_budget = bytes;
        m_overBudget = false;
    }
    bool overBudget() const { return m_overBudget; }

  private:
    explicit MemoryInput(ClipBytes bytes) : m_bytes(std::move(bytes)) {}
    static int Read(void* opaque, std::uint8_t* buffer, int size);
    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence);

    ClipBytes m_bytes;
    AVIOContext* m_context = nullptr;
    std::size_t m_position = 0;
    std::int64_t m_budget = 0;
    bool m_overBudget = false;
};

}  // namespace qc
