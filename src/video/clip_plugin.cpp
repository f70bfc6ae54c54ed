// The video plugin: ClipReader behind the Clip interface and ClipEncoder behind ClipWriter, for
// OpenClip and OpenClipWriter to load.
#include "video/clip.h"
#include "video/clip_encoder.h"
#include "video/clip_reader.h"

namespace qc {
namespace {

// Adapts ClipReader to the Clip interface; every override forwards to the owned reader, so
// failures, ends and brokeOff behave exactly as ClipReader's.
class ReaderClip final : public Clip {
  public:
    explicit ReaderClip(ClipReader reader) : m_reader(std::move(reader)) {}
    const ClipInfo& info() const override { return m_reader.info(); }
    Result<std::optional<ClipFrame>> next() override { return m_reader.next(); }
    bool brokeOff() const override { return m_reader.brokeOff(); }
    Result<void> rewind() override { return m_reader.rewind(); }
    Result<void> seekTo(std::int64_t timeMs) override { return m_reader.seekTo(timeMs); }
    Result<std::int64_t> countFrames() override { return m_reader.countFrames(); }

  private:
    ClipReader m_reader;
};

}  // namespace
}  // namespace qc

// Unmangled and exported with default visibility, so the loader can find this entry by name with
// dlsym.
extern "C" __attribute__((visibility("default"))) qc::Result<std::unique_ptr<qc::Clip>>
QC_OPEN_CLIP_ENTRY(qc::ClipBytes bytes, const qc::ClipOpenOptions& options) {
    auto reader = qc::ClipReader::Open(std::move(bytes), options);
    // A failed open hands its error back unchanged.
    if (!reader) return reader.failure();
    // Converted explicitly so the Result holds the interface type rather than ReaderClip.
    return std::unique_ptr<qc::Clip>(std::make_unique<qc::ReaderClip>(std::move(reader).value()));
}

extern "C" __attribute__((visibility("default"))) qc::Result<std::unique_ptr<qc::ClipWriter>>
QC_OPEN_CLIP_WRITER_ENTRY(const qc::ClipWriteOptions& options) {
    // No adapter is needed here: the encoder already gives a ClipWriter.
    return qc::OpenClipEncoder(options);
}
