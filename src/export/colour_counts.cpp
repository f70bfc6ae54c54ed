/*
 * Keeps a frame's distinct colours in an open-addressed table with linear probing. m_keys holds
 * colours, with 0 as a free place; m_slots holds each place's index into m_entries; and m_entries
 * holds the counts in first-seen order. The table is kept at most half full, so every probe run
 * ends at a free place.
 */
#include "export/colour_counts.h"

namespace qc {
namespace {

std::size_t Hash(std::uint32_t colour, std::size_t mask) {
    // Multiplies and shifts to spread the colour's bits, then masks to a place. The table size is
    // always a power of two (1024, doubled from there), so the mask covers every place.
    return std::size_t((colour * 0x9E3779B1u) >> 7) & mask;
}

}  // namespace

void ColourCounts::clear() {
    // Only the places in use are wiped, so a frame with few colours costs little after one
    // with many.
    const std::size_t mask = m_keys.size() - 1;
    // With a table never grown, the mask wraps around, but then there are no entries and this loop
    // does not run.
    for (const Entry& e : m_entries) {
        std::size_t at = Hash(e.colour, mask);
        while (m_keys[at] != e.colour) at = (at + 1) & mask;
        m_keys[at] = 0;
    }
    m_entries.clear();
}

std::uint32_t ColourCounts::add(std::uint32_t colour, bool added) {
    // The first add allocates 1024 places. Once 512 colours are held, the next add doubles the
    // table to 2048, even when its colour is already known.
    if (2 * (m_entries.size() + 1) > m_keys.size()) grow();
    const std::size_t mask = m_keys.size() - 1;
    std::size_t at = Hash(colour, mask);
    while (m_keys[at] != 0 && m_keys[at] != colour) at = (at + 1) & mask;
    if (m_keys[at] == 0) {
        m_keys[at] = colour;
        m_slots[at] = std::uint32_t(m_entries.size());
        m_entries.push_back(Entry{colour, 0, 0});
    }
    Entry& entry = m_entries[m_slots[at]];
    ++(added ? entry.addedPixels : entry.sourcePixels);
    return m_slots[at];
}

std::int64_t ColourCounts::find(std::uint32_t colour) const {
    if (m_keys.empty()) return -1;
    const std::size_t mask = m_keys.size() - 1;
    for (std::size_t at = Hash(colour, mask); m_keys[at] != 0; at = (at + 1) & mask)
        if (m_keys[at] == colour) return m_slots[at];
    return -1;
}

// Rehashes every entry into the new table. Slot numbers stay the same, so slots that callers hold
// remain valid.
void ColourCounts::grow() {
    const std::size_t places = m_keys.empty() ? 1024 : 2 * m_keys.size();
    m_keys.assign(places, 0);
    m_slots.assign(places, 0);
    const std::size_t mask = places - 1;
    for (std::size_t slot = 0; slot < m_entries.size(); ++slot) {
        std::size_t at = Hash(m_entries[slot].colour, mask);
        while (m_keys[at] != 0) at = (at + 1) & mask;
        m_keys[at] = m_entries[slot].colour;
        m_slots[at] = std::uint32_t(slot);
    }
}

}  // namespace qc
