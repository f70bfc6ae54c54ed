#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/result.h"
#include "export/bmp_snapshot.h"
#include "export/colour_counts.h"

namespace qc {

// What each pixel of a frame's region is to the encoder.
enum class PixelRole : std::uint8_t {
    Unchanged,  // the previous frame already shows it: left transparent
    Source,     // the picture's own colour: kept exact whenever the palette has room
    Added,      // painted by the caption: may be dithered
};

struct GifPaletteChoice {
    std::vector<std::uint32_t> colours;  // 0xFFRRGGBB, at most 256
    int transparentIndex = -1;
};

// Chooses one frame's colour table and maps the frame's pixels to it. A region whose colours fit
// is written exactly; otherwise libimagequant picks the colours, keeping the picture's own
// ones fixed while they fit, and only the caption's pixels are dithered.
class GifQuantiser {
  public:
    static Result<GifQuantiser> Create();
    GifQuantiser(GifQuantiser&&) noexcept;
    GifQuantiser& operator=(GifQuantiser&&) noexcept;
    ~GifQuantiser();

    // `roles` holds one role per pixel of `region`. With `transparent`, the table keeps an
    // entry for Unchanged pixels. When every colour is in `reuse` (and it has a transparent
    // entry if one is needed) its indices are used and the choice is `reuse` itself.
    // `indices` receives one index per pixel.
    Result<GifPaletteChoice> map(const PixelView& region, std::span<const PixelRole> roles,
                                 bool transparent, const GifPaletteChoice* reuse,
                                 std::vector<std::uint8_t>& indices);

    // Squared RGB distance within which a colour may take the nearest entry of a table in use
    // rather than a new table: fewer tables, and colours that stay put from frame to frame.
    void setLeeway(int squaredDistance) { m_leeway = squaredDistance; }

    // How many table entries the caption's colours are given when the picture's colours
    // would otherwise fill the table.
    static constexpr int kCaptionColours = 16;
    // Up to this many picture colours in a frame, the most costly to lose are kept exact; a
    // frame with more is quantised as a whole.
    static constexpr int kMaxKeptSourceColours = 1024;

  private:
    struct Liq;
    explicit GifQuantiser(std::unique_ptr<Liq> liq);

    Result<GifPaletteChoice> quantise(const PixelView& region, std::span<const PixelRole> roles,
                                      bool transparent, std::vector<std::uint8_t>& indices);

    // Which entry of a table holds a colour (its first, should it appear twice), or -1.
    void setLookup(const std::vector<std::uint32_t>& colours);
    int lookup(std::uint32_t colour) const;

    std::unique_ptr<Liq> m_liq;
    int m_leeway = 0;
    ColourCounts m_counts;
    ColourCounts m_lookup;
    std::vector<int> m_lookupIndex;
    std::vector<std::uint32_t> m_slots;
    std::vector<std::int32_t> m_slotIndex;
    std::vector<std::uint8_t> m_rgba;
    std::vector<std::uint8_t> m_remapped;
};

}  // namespace qc
