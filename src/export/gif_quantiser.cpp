/*
 * Chooses a frame's colour table by trying three ways in turn. First it reuses the table already
 * in use when every changed colour is in it, or with leeway close to an opaque entry. Failing
 * that, it uses the region's own distinct colours when they fit. Otherwise quantise() has
 * libimagequant choose the colours. map() first counts the distinct colours of changed pixels into
 * m_counts and records each pixel's slot, which every later step indexes by. quantise() fixes the
 * picture colours that are costliest to lose, lets the library fill the remaining entries, and
 * dithers only the caption (or everything when the picture has too many colours). It then restores
 * exact values the library shifted.
 */
#include "export/gif_quantiser.h"

#include <libimagequant.h>
#ifdef QC_HAVE_OPENMP
#include <omp.h>
#endif

#include <algorithm>
#include <climits>
#include <numeric>
#include <string>

namespace qc {
namespace {

// A little faster than libimagequant's default, which matters once per frame; the palette
// of a caption over a picture's own colours is an easy one to find.
constexpr int kSpeed = 10;

// Turns a library error code into a failure that names the step and carries the numeric code.
Error LiqFailure(const char* what, liq_error error) {
    return Fail(std::string("libimagequant: ") + what + " failed (" + std::to_string(int(error)) +
                ")");
}

// Squared RGB distance with alpha ignored. Both m_leeway and the limit of 12 below are in these
// squared units.
int Distance(std::uint32_t a, std::uint32_t b) {
    const int dr = int((a >> 16) & 0xFF) - int((b >> 16) & 0xFF);
    const int dg = int((a >> 8) & 0xFF) - int((b >> 8) & 0xFF);
    const int db = int(a & 0xFF) - int(b & 0xFF);
    return dr * dr + dg * dg + db * db;
}

// Index of the closest entry, the first one on a tie; 0 for an empty table.
int Nearest(const std::vector<std::uint32_t>& colours, std::uint32_t colour) {
    int best = 0, bestDistance = INT_MAX;
    for (int i = 0; i < int(colours.size()); ++i) {
        const int d = Distance(colours[i], colour);
        if (d < bestDistance) best = i, bestDistance = d;
    }
    return best;
}

// Nearest entry that is not the transparent one, or -1 for a table without another.
int NearestOpaque(const std::vector<std::uint32_t>& colours, int transparent,
                  std::uint32_t colour) {
    int best = -1, bestDistance = INT_MAX;
    for (int i = 0; i < int(colours.size()); ++i) {
        if (i == transparent) continue;
        const int d = Distance(colours[std::size_t(i)], colour);
        if (d < bestDistance) best = i, bestDistance = d;
    }
    return best;
}

// Library colour from 0xFFRRGGBB, always fully opaque.
liq_color LiqColour(std::uint32_t c) {
    return liq_color{std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c), 255};
}

// Bounding box of the pixels to dither. It starts inverted, so it reads as empty until the first
// add().
struct Box {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    bool empty() const { return right < left; }
    void add(int x, int y) {
        left = std::min(left, x), top = std::min(top, y);
        right = std::max(right, x), bottom = std::max(bottom, y);
    }
};

// Owners of the library's objects, so every early return frees them.
struct LiqFree {
    void operator()(liq_histogram* p) const { liq_histogram_destroy(p); }
    void operator()(liq_result* p) const { liq_result_destroy(p); }
    void operator()(liq_image* p) const { liq_image_destroy(p); }
};
using HistogramOwner = std::unique_ptr<liq_histogram, LiqFree>;
using ResultOwner = std::unique_ptr<liq_result, LiqFree>;
using ImageOwner = std::unique_ptr<liq_image, LiqFree>;

}  // namespace

// Holds the library's settings object for the quantiser's lifetime; every frame's histogram and
// result use it.
struct GifQuantiser::Liq {
    liq_attr* attr = nullptr;
    ~Liq() {
        if (attr) liq_attr_destroy(attr);
    }
};

GifQuantiser::GifQuantiser(std::unique_ptr<Liq> liq) : m_liq(std::move(liq)) {}
GifQuantiser::GifQuantiser(GifQuantiser&&) noexcept = default;
GifQuantiser& GifQuantiser::operator=(GifQuantiser&&) noexcept = default;
GifQuantiser::~GifQuantiser() = default;

// Maps each distinct colour to the index where it first appears. A new colour takes the next slot,
// which equals the number of indices recorded so far; a repeated colour gets its earlier slot and
// is skipped.
void GifQuantiser::setLookup(const std::vector<std::uint32_t>& colours) {
    m_lookup.clear();
    m_lookupIndex.clear();
    for (std::size_t i = 0; i < colours.size(); ++i)
        if (m_lookup.add(colours[i], false) == m_lookupIndex.size())
            m_lookupIndex.push_back(int(i));
}

// -1 for a colour the table lacks.
int GifQuantiser::lookup(std::uint32_t colour) const {
    const std::int64_t slot = m_lookup.find(colour);
    return slot < 0 ? -1 : m_lookupIndex[std::size_t(slot)];
}

Result<GifQuantiser> GifQuantiser::Create() {
    auto liq = std::make_unique<Liq>();
    liq->attr = liq_attr_create();
    if (!liq->attr) return Fail("libimagequant: out of memory");
    if (const liq_error e = liq_set_speed(liq->attr, kSpeed); e != LIQ_OK)
        return LiqFailure("setting the speed", e);
    return GifQuantiser(std::move(liq));
}

Result<GifPaletteChoice> GifQuantiser::map(const PixelView& region,
                                           std::span<const PixelRole> roles, bool transparent,
                                           const GifPaletteChoice* reuse,
                                           std::vector<std::uint8_t>& indices) {
    const int w = region.width, h = region.height;
    // A roles span of the wrong length is refused in the same way as an empty region.
    const std::size_t pixels = std::size_t(w) * std::size_t(h);
    if (region.isEmpty() || roles.size() != pixels) return Fail("gif frame region is empty");
    indices.resize(pixels);
    m_counts.clear();
    // For each changed pixel, m_slots holds the slot of its colour in m_counts. Slots of unchanged
    // pixels keep stale values and are never read.
    m_slots.resize(pixels);
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = region.row(y);
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            if (roles[i] != PixelRole::Unchanged)
                m_slots[i] = m_counts.add(row[x] | 0xFF000000u, roles[i] == PixelRole::Added);
        }
    }
    // One entry is held back for transparency. It sits just after the colours, so its index is at
    // most 255 and fits in a byte.
    const std::size_t capacity = transparent ? 255 : 256;

    // The table in use already holds every colour: no new table at all.
    if (reuse && (!transparent || reuse->transparentIndex >= 0)) {
        // A colour missing from the table may take its nearest opaque entry if within m_leeway. A
        // hit on the transparent entry itself fails the reuse, since that index would show the
        // previous frame. One colour that fails ends the loop.
        setLookup(reuse->colours);
        m_slotIndex.assign(m_counts.size(), -1);
        bool fits = true;
        for (std::size_t s = 0; s < m_counts.size() && fits; ++s) {
            const std::uint32_t colour = m_counts[s].colour;
            int at = lookup(colour);
            if (at < 0 && m_leeway > 0) {
                at = NearestOpaque(reuse->colours, reuse->transparentIndex, colour);
                if (at >= 0 && Distance(reuse->colours[std::size_t(at)], colour) > m_leeway)
                    at = -1;
            }
            fits = at >= 0 && at != reuse->transparentIndex;
            if (fits) m_slotIndex[s] = std::int32_t(at);
        }
        if (fits) {
            // Unchanged pixels get the transparent entry; every other pixel gets the entry chosen
            // for its colour's slot.
            for (std::size_t i = 0; i < pixels; ++i)
                indices[i] = roles[i] == PixelRole::Unchanged
                                 ? std::uint8_t(reuse->transparentIndex)
                                 : std::uint8_t(m_slotIndex[m_slots[i]]);
            return *reuse;
        }
    }

    // The table is the distinct colours in slot order, so a pixel's slot is its index.
    if (m_counts.size() <= capacity) {
        GifPaletteChoice choice;
        for (const auto& e : m_counts.entries()) choice.colours.push_back(e.colour);
        // A wholly unchanged region still needs one colour besides the transparent entry.
        if (choice.colours.empty()) choice.colours.push_back(0xFF000000u);
        if (transparent) choice.transparentIndex = int(choice.colours.size());
        for (std::size_t i = 0; i < pixels; ++i)
            indices[i] = roles[i] == PixelRole::Unchanged ? std::uint8_t(choice.transparentIndex)
                                                          : std::uint8_t(m_slots[i]);
        return choice;
    }
    // More distinct colours than the table can hold.
    return quantise(region, roles, transparent, indices);
}

Result<GifPaletteChoice> GifQuantiser::quantise(const PixelView& region,
                                                std::span<const PixelRole> roles, bool transparent,
                                                std::vector<std::uint8_t>& indices) {
    const int w = region.width, h = region.height;
    const int capacity = transparent ? 255 : 256;
    const auto& entries = m_counts.entries();

    // The picture's own colours stay fixed, with room left for the caption; when they do not
    // all fit, the ones that cost least to lose (rare, and close to another) go, and liq's
    // free entries serve them and the caption. A picture with far more colours than a table
    // (a photograph, a stretched frame) is left to libimagequant and dithered as a whole.
    std::vector<std::uint32_t> fixed;
    for (const auto& e : entries)
        if (e.sourcePixels > 0) fixed.push_back(e.colour);
    // Beyond kMaxKeptSourceColours no colour is fixed. The limit also bounds the pairwise cost
    // loop below to about a million distance checks.
    const bool keepSource = int(fixed.size()) <= kMaxKeptSourceColours;
    if (keepSource) {
        const int addedOnly = int(entries.size() - fixed.size());
        // Caption entries: 32 when the picture alone overflows the table, else one per
        // caption-only colour up to 16. With a transparent entry (255 colours), 300 picture
        // colours give free 32 and drop 300 − 223 = 77. 250 picture colours and 10 caption-only
        // colours give free 10 and drop 5.
        const int free = int(fixed.size()) > capacity ? 2 * kCaptionColours
                                                      : std::min(kCaptionColours, addedOnly);
        const int drop = int(fixed.size()) - (capacity - free);
        if (drop > 0) {
            // The cost of losing a colour is its picture pixel count times the squared distance to
            // its nearest other picture colour, so rare colours that lie close to another go
            // first.
            std::vector<std::uint64_t> cost(fixed.size());
            for (std::size_t i = 0; i < fixed.size(); ++i) {
                int closest = INT_MAX;
                for (std::size_t j = 0; j < fixed.size(); ++j)
                    if (j != i) closest = std::min(closest, Distance(fixed[i], fixed[j]));
                const auto slot = m_counts.find(fixed[i]);
                cost[i] = std::uint64_t(m_counts[std::size_t(slot)].sourcePixels) *
                          std::uint64_t(closest);
            }
            std::vector<std::size_t> order(fixed.size());
            std::iota(order.begin(), order.end(), 0);
            // Sorted highest cost first; the last `drop` colours in that order are left out.
            std::sort(order.begin(), order.end(),
                      [&](std::size_t a, std::size_t b) { return cost[a] > cost[b]; });
            std::vector<std::uint32_t> kept;
            for (std::size_t k = 0; k + std::size_t(drop) < order.size(); ++k)
                kept.push_back(fixed[order[k]]);
            fixed = std::move(kept);
        }
    } else {
        // Nothing is fixed, and libimagequant chooses every colour.
        fixed.clear();
    }

#ifdef QC_HAVE_OPENMP
    // One frame's palette is too small a job for libimagequant's parallel loops: waking and
    // spinning their threads costs more than it saves. This thread's setting only.
    omp_set_num_threads(1);
#endif
    liq_attr* attr = m_liq->attr;
    // The colour count leaves room for the transparent entry when one is needed.
    if (const liq_error e = liq_set_max_colors(attr, capacity); e != LIQ_OK)
        return LiqFailure("setting the colour count", e);
    HistogramOwner histogram(liq_histogram_create(attr));
    if (!histogram) return Fail("libimagequant: out of memory");
    // The histogram holds every distinct changed colour, weighted by all its pixels, caption and
    // picture alike.
    std::vector<liq_histogram_entry> counted(entries.size());
    for (std::size_t s = 0; s < entries.size(); ++s)
        counted[s] = {LiqColour(entries[s].colour),
                      entries[s].sourcePixels + entries[s].addedPixels};
    if (const liq_error e =
            liq_histogram_add_colors(histogram.get(), attr, counted.data(), int(counted.size()), 0);
        e != LIQ_OK)
        return LiqFailure("counting colours", e);
    for (std::uint32_t c : fixed)
        if (const liq_error e = liq_histogram_add_fixed_color(histogram.get(), LiqColour(c), 0);
            e != LIQ_OK)
            return LiqFailure("fixing a colour", e);
    liq_result* quantised = nullptr;
    if (const liq_error e = liq_histogram_quantize(histogram.get(), attr, &quantised); e != LIQ_OK)
        return LiqFailure("choosing colours", e);
    ResultOwner result(quantised);
    // Full dithering, which only affects the pixels remapped below.
    if (const liq_error e = liq_set_dithering_level(result.get(), 1.0f); e != LIQ_OK)
        return LiqFailure("setting dithering", e);

    // Dithered: the caption's pixels, or the whole region when the picture's own colours do
    // not fit in one table either.
    Box area;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const PixelRole role = roles[std::size_t(y) * w + x];
            if (role == PixelRole::Added || (!keepSource && role == PixelRole::Source))
                area.add(x, y);
        }
    const int aw = area.empty() ? 0 : area.right - area.left + 1;
    const int ah = area.empty() ? 0 : area.bottom - area.top + 1;
    if (!area.empty()) {
        // Only the box is copied, as tight RGBA rows. Undithered pixels inside it are remapped
        // too, but their results are not used.
        m_rgba.resize(std::size_t(aw) * ah * 4);
        std::vector<unsigned char*> rows(static_cast<std::size_t>(ah));
        for (int y = 0; y < ah; ++y) {
            const std::uint32_t* src = region.row(area.top + y) + area.left;
            std::uint8_t* dst = m_rgba.data() + std::size_t(y) * aw * 4;
            rows[y] = dst;
            for (int x = 0; x < aw; ++x) {
                dst[4 * x] = std::uint8_t(src[x] >> 16);
                dst[4 * x + 1] = std::uint8_t(src[x] >> 8);
                dst[4 * x + 2] = std::uint8_t(src[x]);
                dst[4 * x + 3] = 255;
            }
        }
        ImageOwner image(
            liq_image_create_rgba_rows(attr, reinterpret_cast<void**>(rows.data()), aw, ah, 0));
        if (!image) return Fail("libimagequant: could not take the frame");
        m_remapped.resize(std::size_t(aw) * ah);
        if (const liq_error e = liq_write_remapped_image(result.get(), image.get(),
                                                         m_remapped.data(), m_remapped.size());
            e != LIQ_OK)
            return LiqFailure("mapping pixels", e);
    }

    // The palette as it stands after mapping, which may refine it.
    const liq_palette* palette = liq_get_palette(result.get());
    if (!palette || palette->count == 0) return Fail("libimagequant gave no colours");
    GifPaletteChoice choice;
    // Capped at capacity so the transparent entry still fits after the colours.
    for (unsigned i = 0; i < palette->count && i < unsigned(capacity); ++i) {
        const liq_color& c = palette->entries[i];
        choice.colours.push_back(Rgb(c.r, c.g, c.b));
    }
    // Fixed colours come back through the library's own colour space; put back the exact
    // value in whichever entry stands for each.
    setLookup(choice.colours);
    // Fixed colours that came back exact claim their entries first. Each remaining fixed colour
    // then replaces its nearest entry if that entry is unclaimed and within squared distance 12;
    // being off by 2 in every channel gives exactly 12 and passes. A claimed entry keeps its
    // value, so one entry never serves two fixed colours.
    std::vector<bool> claimed(choice.colours.size(), false);
    for (std::uint32_t c : fixed)
        if (const int at = lookup(c); at >= 0) claimed[std::size_t(at)] = true;
    for (std::uint32_t c : fixed) {
        if (lookup(c) >= 0) continue;
        const int at = Nearest(choice.colours, c);
        if (claimed[at] || Distance(choice.colours[at], c) > 12) continue;
        choice.colours[at] = c;
        claimed[at] = true;
    }
    // Rebuilt because the entries changed, so that undithered pixels find the restored exact
    // values.
    setLookup(choice.colours);
    if (transparent) choice.transparentIndex = int(choice.colours.size());

    // Undithered pixels: their exact entry, or the nearest one when their colour had to go.
    m_slotIndex.assign(entries.size(), -1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            const PixelRole role = roles[i];
            if (role == PixelRole::Unchanged) {
                indices[i] = std::uint8_t(choice.transparentIndex);
                continue;
            }
            const bool dithered = role == PixelRole::Added || !keepSource;
            if (dithered) {
                // The offset is relative to the box, which holds every dithered pixel, so it is
                // always in range.
                indices[i] = m_remapped[std::size_t(y - area.top) * aw + (x - area.left)];
                continue;
            }
            std::int32_t& index = m_slotIndex[m_slots[i]];
            if (index < 0) {
                const std::uint32_t colour = entries[m_slots[i]].colour;
                const int exact = lookup(colour);
                // A colour dropped from the fixed set, or shifted by more than 12, takes its
                // nearest entry without dithering.
                index = exact >= 0 ? exact : Nearest(choice.colours, colour);
            }
            indices[i] = std::uint8_t(index);
        }
    return choice;
}

}  // namespace qc
