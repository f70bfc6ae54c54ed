/*
 * Writes an animated GIF through giflib while doing its own frame differencing, palette choice and
 * LZW coding. Create opens giflib with a write callback that forwards bytes to the caller's sink.
 * For each frame, addFrame finds the rectangle that differs from what a viewer already shows and
 * has the quantiser map it to palette indices. The first frame's palette becomes the global table,
 * and a later frame whose palette differs gets a local table. After each frame the shown and
 * previous buffers are updated. finish closes the file; the first error is kept in State, and
 * every later call fails with that message.
 */
#include "export/gif_encoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "export/gif_lossy_lzw.h"
#include "export/gif_quantiser.h"

namespace qc {
namespace {

Error GiflibFailure(const char* what, int code) {
    // A null reason falls back to a fixed text, so the message is never built from a null pointer.
    const char* reason = GifErrorString(code);
    return Fail(std::string("giflib: ") + what + ": " + (reason ? reason : "unknown error"));
}

// Squared RGB distance that ignores alpha; e.g. 0xFF102030 against 0xFF000000 gives 16²+32²+48² =
// 256+1024+2304 = 3584.
int Distance2(std::uint32_t a, std::uint32_t b) {
    const int dr = int((a >> 16) & 0xFF) - int((b >> 16) & 0xFF);
    const int dg = int((a >> 8) & 0xFF) - int((b >> 8) & 0xFF);
    const int db = int(a & 0xFF) - int(b & 0xFF);
    return dr * dr + dg * dg + db * db;
}

// GIF colour tables hold a power of two entries, at least 2.
int TableSize(int entries) {
    // Doubles from 2 to the first power of two not below `entries`: 3 gives 4, 200 gives 256, and
    // 0 or 1 give 2.
    int size = 2;
    while (size < entries) size *= 2;
    return size;
}

struct MapFree {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using MapOwner = std::unique_ptr<ColorMapObject, MapFree>;

Result<MapOwner> MakeMap(const GifPaletteChoice& choice) {
    // A transparent index is counted as one more entry so that it has a slot; e.g. 255 colours
    // plus transparency make 256 entries, and 5 plus transparency make 8.
    const int used = int(choice.colours.size()) + (choice.transparentIndex >= 0 ? 1 : 0);
    // Slots past the chosen colours, the transparent one included, are filled with black.
    std::vector<GifColorType> colours(std::size_t(TableSize(used)), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < choice.colours.size(); ++i) {
        const std::uint32_t c = choice.colours[i];
        colours[i] = GifColorType{GifByteType(c >> 16), GifByteType(c >> 8), GifByteType(c)};
    }
    // giflib's map maker takes only a power-of-two count, hence the padding; a null map is
    // reported as out of memory.
    MapOwner map(GifMakeMapObject(int(colours.size()), colours.data()));
    if (!map) return Fail("giflib: out of memory");
    return map;
}

}  // namespace

ByteSink AppendTo(std::vector<std::uint8_t>& bytes) {
    // The vector is captured by reference, so it must outlive the sink; appending never reports
    // failure.
    return [&bytes](std::span<const std::uint8_t> data) {
        bytes.insert(bytes.end(), data.begin(), data.end());
        return true;
    };
}

struct GifEncoder::State {
    int width = 0;
    int height = 0;
    // Negative means no repeat block is written.
    int loopCount = -1;
    ByteSink sink;
    // Write checks this flag, so bytes giflib flushes while an abandoned encoder closes never
    // reach the sink.
    bool abandoned = false;  // set before an unfinished encoder closes giflib
    GifFileType* gif = nullptr;
    std::string error;
    int frames = 0;
    // Per-pixel error allowance from the quality, handed to the LZW coder; its square is the
    // tolerance.
    double budget = 0;
    int tolerance = 0;  // squared distance within which a pixel counts as already shown
    GifQuantiser quantiser;
    // The first frame's palette, with a transparent entry appended when it has fewer than 256
    // colours.
    GifPaletteChoice global;
    std::vector<std::uint32_t> previous;  // the last frame as given
    std::vector<std::uint32_t> shown;     // what a decoder shows after the last frame
    // Scratch buffers for the current rectangle, resized and reused from frame to frame.
    std::vector<PixelRole> roles;
    std::vector<std::uint32_t> region;
    std::vector<std::uint8_t> indices;
    std::vector<std::uint32_t> shownRegion;
    std::vector<std::uint8_t> blocks;
    GifLzwCoder coder;
    // Bits per pixel of the global table, used for frames that carry no local table.
    int globalBits = 8;

    // Whether pixel `p` at `at` needs no new pixel: what the viewer shows is close enough to it,
    // or it is as the last frame gave it (whose shown colour the palette chose).
    bool unchanged(std::uint32_t p, std::size_t at) const {
        // Matching `previous` as well keeps a pixel repeated from the last frame unchanged even
        // when its palette colour differs from it, so quantisation error alone does not redraw it
        // every frame.
        return p == shown[at] || p == previous[at] ||
               (tolerance > 0 && Distance2(p, shown[at]) <= tolerance);
    }

    explicit State(GifQuantiser q) : quantiser(std::move(q)) {}

    ~State() {
        if (gif) {
            // An encoder dropped unfinished still closes giflib so its handle is freed; the flag
            // goes first so the flushed bytes are swallowed.
            abandoned = true;
            int code = 0;
            EGifCloseFile(gif, &code);
        }
    }

    static int Write(GifFileType* gif, const GifByteType* data, int length) {
        // The State address passed to EGifOpen comes back as UserData.
        auto* self = static_cast<State*>(gif->UserData);
        if (self->abandoned) return length;
        // Returning 0 when the sink refuses makes the giflib call in progress fail.
        return self->sink(std::span(data, std::size_t(length))) ? length : 0;
    }

    Result<void> fail(Error error) {
        // Only the first message is kept, and addFrame and finish refuse all further work once it
        // is set.
        if (this->error.empty()) this->error = error.message;
        return error;
    }
    // gif->Error holds giflib's last error code for this file.
    Result<void> giflibFailed(const char* what) { return fail(GiflibFailure(what, gif->Error)); }

    Result<void> writeStart(const GifPaletteChoice& palette);
    Result<void> writeFrame(int left, int top, int w, int h, const GifPaletteChoice& palette,
                            bool local, int delay);
    Result<void> writePixels(int bits, const GifPaletteChoice& palette);
};

Result<void> GifEncoder::State::writeStart(const GifPaletteChoice& palette) {
    auto map = MakeMap(palette);
    if (!map) return fail(map.failure());
    // true selects GIF89, which the graphics control and application extensions need.
    EGifSetGifVersion(gif, true);
    // Colour resolution 8 and background index 0; the palette's map becomes the global table.
    if (EGifPutScreenDesc(gif, width, height, 8, 0, map->get()) == GIF_ERROR)
        return giflibFailed("writing the screen");
    // e.g. a 256-entry table gives 8 bits, an 8-entry table 3.
    globalBits = map->get()->BitsPerPixel;
    if (loopCount >= 0) {
        // The NETSCAPE2.0 block holds sub-block id 1 and the loop count in 16-bit little-endian
        // form; e.g. 300 is written as 44, 1, and viewers read 0 as repeat forever.
        const GifByteType repeat[3] = {1, GifByteType(loopCount & 0xFF),
                                       GifByteType((loopCount >> 8) & 0xFF)};
        if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
            EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_ERROR ||
            EGifPutExtensionBlock(gif, 3, repeat) == GIF_ERROR ||
            EGifPutExtensionTrailer(gif) == GIF_ERROR)
            return giflibFailed("writing the repeat count");
    }
    return {};
}

Result<void> GifEncoder::State::writeFrame(int left, int top, int w, int h,
                                           const GifPaletteChoice& palette, bool local, int delay) {
    GraphicsControlBlock control{};
    // Every frame stays for the next to draw over: the rectangles below rely on it.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    // Delay is in hundredths of a second, clamped to the 16-bit field.
    control.DelayTime = std::clamp(delay, 0, 65535);
    // -1 here means the block names no transparent colour.
    control.TransparentColor = palette.transparentIndex;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_ERROR)
        return giflibFailed("writing a frame's delay");
    // An empty map makes the image descriptor fall back to the global table.
    MapOwner map;
    if (local) {
        auto made = MakeMap(palette);
        if (!made) return fail(made.failure());
        map = std::move(made.value());
    }
    // Not interlaced; the rectangle is placed at left, top on the screen.
    if (EGifPutImageDesc(gif, left, top, w, h, false, map.get()) == GIF_ERROR)
        return giflibFailed("writing a frame");
    if (auto written = writePixels(map ? map->BitsPerPixel : globalBits, palette); !written)
        return written;
    // giflib 5.2.1 keeps its copy of each frame's table until the next frame overwrites the
    // pointer without freeing it; the table is in the file now, so let it go here.
    if (gif->Image.ColorMap) {
        GifFreeMapObject(gif->Image.ColorMap);
        gif->Image.ColorMap = nullptr;
    }
    return {};
}

// giflib writes the image's code size byte and takes the data blocks as they are; the LZW
// coding is ours, since giflib's own coder cannot trade exactness for size.
Result<void> GifEncoder::State::writePixels(int bits, const GifPaletteChoice& palette) {
    // GIF's minimum LZW code size is 2, even for a 1-bit table.
    const int minCodeSize = std::max(2, bits);
    const LzwLeeway leeway{palette.colours, palette.transparentIndex, region, shownRegion, budget};
    // blocks is reused across frames, so it is emptied before coding.
    blocks.clear();
    coder.code(indices, minCodeSize, leeway, blocks);
    std::size_t at = 0;
    bool firstBlock = true;
    // blocks holds length-prefixed sub-blocks: each starts with its byte count, so the next one
    // begins count + 1 bytes later, and the first goes out with the code size.
    while (at < blocks.size()) {
        const GifByteType* block = blocks.data() + at;
        const int written =
            firstBlock ? EGifPutCode(gif, minCodeSize, block) : EGifPutCodeNext(gif, block);
        if (written == GIF_ERROR) return giflibFailed("writing a frame's pixels");
        firstBlock = false;
        at += std::size_t(block[0]) + 1;
    }
    // A null block makes giflib end the image data.
    if (EGifPutCodeNext(gif, nullptr) == GIF_ERROR) return giflibFailed("writing a frame's pixels");
    return {};
}

// Defined here, where State is complete, as the unique_ptr<State> members need.
GifEncoder::GifEncoder(std::unique_ptr<State> state) : m(std::move(state)) {}
GifEncoder::GifEncoder(GifEncoder&&) noexcept = default;
GifEncoder& GifEncoder::operator=(GifEncoder&&) noexcept = default;
GifEncoder::~GifEncoder() = default;

int GifEncoder::framesWritten() const {
    // A moved-from encoder has no state and counts no frames.
    return m ? m->frames : 0;
}

Result<GifEncoder> GifEncoder::Create(int width, int height, int loopCount, ByteSink sink,
                                      int quality) {
    // GIF stores width and height in 16-bit fields.
    if (width < 1 || height < 1 || width > 65535 || height > 65535)
        return Fail("a gif is 1 to 65535 pixels wide and high");
    if (!sink) return Fail("the gif has nowhere to go");
    if (quality < kMinGifQuality || quality > kMaxGifQuality)
        return Fail("gif quality runs from 1 to 100");
    auto quantiser = GifQuantiser::Create();
    QC_TRY(quantiser);
    auto state = std::make_unique<State>(std::move(quantiser.value()));
    state->width = width;
    state->height = height;
    // Counts above the 16-bit field are capped; a negative count stays negative and means no
    // repeat block.
    state->loopCount = std::min(loopCount, 65535);
    state->sink = std::move(sink);
    state->budget = GifErrorBudget(quality);
    // Squared so it compares directly with Distance2; e.g. a budget of 2.5 gives 6, so one channel
    // off by 2 still counts as unchanged.
    state->tolerance = int(state->budget * state->budget);
    state->quantiser.setLeeway(state->tolerance);
    int code = 0;
    // giflib keeps the State address; the unique_ptr keeps it fixed when the encoder is moved.
    state->gif = EGifOpen(state.get(), &State::Write, &code);
    // On failure, gif is still null, so the state's destructor closes nothing.
    if (!state->gif) return GiflibFailure("starting the file", code);
    const std::size_t pixels = std::size_t(width) * std::size_t(height);
    // Both buffers start as zeros; the first frame covers the whole screen, so the zeros are never
    // compared.
    state->previous.assign(pixels, 0);
    state->shown.assign(pixels, 0);
    return GifEncoder(std::move(state));
}

Result<void> GifEncoder::addFrame(const PixelView& pixels, std::span<const std::uint8_t> added,
                                  int delay) {
    if (!m || !m->gif) return Fail("the gif is already finished");
    // After any failure the encoder stays failed with the first message.
    if (!m->error.empty()) return Fail(m->error);
    const int W = m->width, H = m->height;
    if (pixels.isEmpty() || pixels.width != W || pixels.height != H)
        return m->fail(Fail("a frame is not the size of the gif"));
    // An empty mask means no pixel is marked Added.
    if (!added.empty() && added.size() != std::size_t(W) * std::size_t(H))
        return m->fail(Fail("a frame's caption mask is not the size of the gif"));

    // The rectangle of pixels the viewer does not show yet; on the first frame, all.
    const bool first = m->frames == 0;
    // Starts as an empty box, with left past right, that each changed row widens.
    int left = W, top = H, right = -1, bottom = -1;
    if (first) {
        left = top = 0, right = W - 1, bottom = H - 1;
    } else {
        for (int y = 0; y < H; ++y) {
            const std::uint32_t* row = pixels.row(y);
            int x0 = -1, x1 = -1;
            for (int x = 0; x < W; ++x) {
                // Alpha is forced to full, as previous stores it, so a pixel equal to the last
                // frame's tests as unchanged.
                const std::uint32_t p = row[x] | 0xFF000000u;
                if (!m->unchanged(p, std::size_t(y) * W + x)) {
                    if (x0 < 0) x0 = x;
                    x1 = x;
                }
            }
            if (x0 >= 0) {
                left = std::min(left, x0), right = std::max(right, x1);
                // bottom simply takes y, since the rows come in increasing order.
                top = std::min(top, y), bottom = y;
            }
        }
        // Nothing changed: a frame still has to be there to keep its delay.
        if (right < 0) left = top = right = bottom = 0;
    }
    // An unchanged frame gives a 1×1 rectangle at the corner; changes only at x 3..5 in rows 2..4
    // give left 3, top 2, w 3, h 3.
    const int w = right - left + 1, h = bottom - top + 1;
    const std::size_t count = std::size_t(w) * std::size_t(h);
    m->roles.resize(count);
    m->region.resize(count);
    m->shownRegion.resize(count);
    bool anyUnchanged = false;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = pixels.row(top + y) + left;
        const std::size_t at = std::size_t(top + y) * W + left;
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = row[x] | 0xFF000000u;
            const std::size_t i = std::size_t(y) * w + x;
            m->region[i] = p;
            m->shownRegion[i] = m->shown[at + x];
            // Pixels in the caption mask are Added and the rest are Source; on later frames,
            // Unchanged overrides both.
            PixelRole role = !added.empty() && added[at + x] ? PixelRole::Added : PixelRole::Source;
            if (!first && m->unchanged(p, at + x)) role = PixelRole::Unchanged;
            anyUnchanged |= role == PixelRole::Unchanged;
            m->roles[i] = role;
        }
    }

    // Stride is w × 4 bytes, because region packs 32-bit pixels with no gap.
    const PixelView region{m->region.data(), std::ptrdiff_t(w) * 4, w, h};
    // The first frame has no global palette to reuse; later frames offer it to the quantiser.
    auto choice =
        m->quantiser.map(region, m->roles, anyUnchanged, first ? nullptr : &m->global, m->indices);
    if (!choice) return m->fail(choice.failure());
    if (first) {
        m->global = *choice;
        // Later frames may reuse the table with a transparent entry where there is room.
        if (m->global.colours.size() < 256)
            m->global.transparentIndex = int(m->global.colours.size());
        if (auto started = m->writeStart(m->global); !started) return started;
        // The first frame covers every pixel, so it is written with no transparent index even
        // though the stored global table keeps one for later frames.
        choice->transparentIndex = -1;
    }
    // A later frame writes a local table only when its colours or transparent index differ from
    // the global choice.
    const bool local = !first && (choice->colours != m->global.colours ||
                                  choice->transparentIndex != m->global.transparentIndex);
    if (auto written = m->writeFrame(left, top, w, h, *choice, local, delay); !written)
        return written;

    // Records what the viewer now shows: transparent indices keep the old colour, and the others
    // take their palette colour.
    for (int y = 0; y < h; ++y) {
        std::uint32_t* shown = m->shown.data() + std::size_t(top + y) * W + left;
        const std::uint8_t* index = m->indices.data() + std::size_t(y) * w;
        for (int x = 0; x < w; ++x)
            if (int(index[x]) != choice->transparentIndex) shown[x] = choice->colours[index[x]];
    }
    // The whole frame is kept as given, alpha forced full, for the next frame's unchanged test.
    for (int y = 0; y < H; ++y) {
        const std::uint32_t* row = pixels.row(y);
        std::uint32_t* previous = m->previous.data() + std::size_t(y) * W;
        for (int x = 0; x < W; ++x) previous[x] = row[x] | 0xFF000000u;
    }
    // A frame is counted only once it has been written in full.
    ++m->frames;
    return {};
}

Result<void> GifEncoder::finish() {
    if (!m || !m->gif) return Fail("the gif is already finished");
    if (!m->error.empty()) return Fail(m->error);
    // A GIF with no frames is refused, and the refusal becomes the encoder's kept error.
    if (m->frames == 0) return m->fail(Fail("a gif needs at least one frame"));
    int code = 0;
    const int closed = EGifCloseFile(m->gif, &code);
    // Cleared whatever the close returns, so neither a second finish nor State's destructor closes
    // the file again.
    m->gif = nullptr;
    if (closed == GIF_ERROR) return m->fail(GiflibFailure("finishing the file", code));
    return {};
}

}  // namespace qc
