#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qc {

// The distinct opaque colours of a frame with how often each is drawn from the source picture
// and how often only by the caption. Slots are numbered in order of first appearance, so
// callers keep a slot per pixel instead of hashing every pixel twice.
class ColourCounts {
  public:
    struct Entry {
        std::uint32_t colour = 0;  // 0xFFRRGGBB
        std::uint32_t sourcePixels = 0;
        std::uint32_t addedPixels = 0;
    };

    void clear();
    // The slot of `colour` (alpha must be 0xFF), counted once more.
    std::uint32_t add(std::uint32_t colour, bool added);
    // The slot of `colour`, or -1 when it was never added.
    std::int64_t find(std::uint32_t colour) const;

    std::size_t size() const { return m_entries.size(); }
    const Entry& operator[](std::size_t slot) const { return m_entries[slot]; }
    const std::vector<Entry>& entries() const { return m_entries; }

  private:
    void grow();

    // Open addressing; 0 marks a free place, which no opaque colour is.
    std::vector<std::uint32_t> m_keys;
    std::vector<std::uint32_t> m_slots;
    std::vector<Entry> m_entries;
};

}  // namespace qc
