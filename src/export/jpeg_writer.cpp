/*
 * Encodes a 32-bit picture as JPEG into a growing vector with libjpeg. EncodeJpeg installs an
 * error manager whose exit jumps back into Compress instead of ending the process. It also
 * installs a destination that grows the vector whenever libjpeg fills it and trims it to the bytes
 * written at the end. Compress runs the whole compression under one setjmp. EncodeJpeg then
 * destroys the compressor on both outcomes and turns a failure into an error carrying libjpeg's
 * message.
 */
#include "export/jpeg_writer.h"

#include <csetjmp>
#include <cstdio>
#include <new>

#include <jerror.h>
#include <jpeglib.h>

#include "export/export_errors.h"

namespace qc {
namespace {

// base comes first, so the jpeg_error_mgr pointer libjpeg holds can be cast back to the whole
// struct.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg's own error_exit ends the process; ours returns to EncodeJpeg instead.
[[noreturn]] void OnError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    // The message is formatted before the jump, and EncodeJpeg reads it after Compress returns
    // false.
    std::longjmp(err->jump, 1);
}

// Warnings and trace messages are dropped.
void OnMessage(j_common_ptr) {}

// base comes first for the same cast as ErrorManager.
struct Destination {
    jpeg_destination_mgr base;
    std::vector<std::uint8_t>* out;
};

constexpr std::size_t kFirstChunk = 64 * 1024;

// Grows the vector; false when memory ran out. No exception may cross libjpeg's C frames.
bool Grow(Destination& dest, std::size_t used) {
    try {
        // Sizes go 64 KiB, then 128, 256 and so on; a resize may move the data, so both pointers
        // are set again afterwards.
        dest.out->resize(dest.out->size() < kFirstChunk ? kFirstChunk : dest.out->size() * 2);
    } catch (const std::bad_alloc&) {
        return false;
    }
    dest.base.next_output_byte = dest.out->data() + used;
    dest.base.free_in_buffer = dest.out->size() - used;
    return true;
}

void InitDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<Destination*>(cinfo->dest);
    if (!Grow(*dest, 0)) ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
    // libjpeg calls this only when the whole buffer is full.
    auto* dest = reinterpret_cast<Destination*>(cinfo->dest);
    // A full buffer means every byte is used, so the used count is the current size.
    if (!Grow(*dest, dest->out->size())) ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<Destination*>(cinfo->dest);
    // Cuts off the unused tail so the vector holds exactly the encoded bytes.
    dest->out->resize(dest->out->size() - dest->base.free_in_buffer);
}

// Everything libjpeg may jump over lives in the caller's frame or on the heap, so the
// longjmp skips no destructor.
bool Compress(jpeg_compress_struct& cinfo, ErrorManager& err, Destination& dest,
              const PixelView& view, int quality, std::vector<JSAMPROW>& rows) {
    // Non-zero only when OnError jumps back, and then the compression is abandoned.
    if (setjmp(err.jump)) return false;
    jpeg_create_compress(&cinfo);  // clears every field but err
    cinfo.dest = &dest.base;
    cinfo.image_width = JDIMENSION(view.width);
    cinfo.image_height = JDIMENSION(view.height);
    cinfo.input_components = 4;
    // Each pixel is read as four bytes in blue, green, red and unused order, which is how
    // 0x..RRGGBB values lie in memory on a little-endian machine.
    cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo);
    // TRUE limits the quantisation tables to baseline-compatible values.
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Every component is sampled at 1×1, so colour is kept at full resolution with no subsampling.
    for (int c = 0; c < cinfo.num_components; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    // libjpeg may take fewer rows than offered, so the call repeats from next_scanline until every
    // row is written.
    while (cinfo.next_scanline < cinfo.image_height)
        jpeg_write_scanlines(&cinfo, rows.data() + cinfo.next_scanline,
                             cinfo.image_height - cinfo.next_scanline);
    jpeg_finish_compress(&cinfo);
    return true;
}

}  // namespace

Result<std::vector<std::uint8_t>> EncodeJpeg(const PixelView& view, int quality) {
    if (view.isEmpty()) return Fail("picture has no pixels");
    if (quality < 1 || quality > 100) return Fail("JPEG quality must be 1 to 100");

    std::vector<std::uint8_t> out;
    std::vector<JSAMPROW> rows(std::size_t(view.height));
    for (int y = 0; y < view.height; ++y)
        rows[std::size_t(y)] = reinterpret_cast<JSAMPROW>(const_cast<std::uint32_t*>(view.row(y)));

    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = OnError;
    err.base.output_message = OnMessage;
    Destination dest{};
    dest.base.init_destination = InitDestination;
    dest.base.empty_output_buffer = EmptyOutputBuffer;
    dest.base.term_destination = TermDestination;
    dest.out = &out;

    const bool ok = Compress(cinfo, err, dest, view, quality, rows);
    // Runs on success and on failure alike, freeing whatever libjpeg allocated before any jump.
    jpeg_destroy_compress(&cinfo);
    if (!ok)
        return Fail(ExportError::EncodingFailed,
                    std::string("JPEG encoding failed: ") + err.message);
    return out;
}

}  // namespace qc
