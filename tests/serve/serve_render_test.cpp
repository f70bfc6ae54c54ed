/*
 * Tests RenderServeJob against ServeLimits. The frame limit refuses animated outputs that have too
 * many frames, still outputs draw only the first frame, and a work-time limit of zero refuses the
 * job with 422. NeedApp creates one offscreen QGuiApplication with the served fonts on its first
 * call and reuses it after that. UploadJob wraps a file's bytes as an uploaded picture with one
 * top caption.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "formats/gif_builder.h"
#include "serve/serve_render.h"
#include "shell/font_faces.h"

namespace qc {
namespace {

// The one application of this test program, as `serve` makes it.
void NeedApp() {
    // argc and argv are static because QGuiApplication keeps using them for as long as it exists.
    static int argc = 1;
    static char name[] = "serve-tests";
    static char* argv[] = {name, nullptr};
    // A static local is set up only once, so every test after the first reuses this application.
    // The platform variable is set before construction so that the offscreen plugin is chosen.
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* a = new QGuiApplication(argc, argv);
        SubstituteFontFaces();
        QGuiApplication::setFont(ControlsFont());
        return a;
    }();
    (void)app;
}

ServeJob UploadJob(const std::vector<std::uint8_t>& file, OutputFormat format) {
    ServeJob job;
    // The bytes are copied into the job's QByteArray, with the size cast to qsizetype.
    job.picture = QByteArray(reinterpret_cast<const char*>(file.data()), qsizetype(file.size()));
    job.meme.captions.push_back({CaptionPlace::Top, "上", {}});
    job.format = format;
    return job;
}

// Any outcome that is not a ServeError counts as 200, so a success can be checked the same way as
// an error status.
int StatusOf(const ServeOutcome<RenderedMeme>& outcome) {
    if (const auto* error = std::get_if<ServeError>(&outcome)) return error->status;
    return 200;
}

TEST(ServeRender, AnimationsAreBoundedByFramesOnlyWhenTheyAnimate) {
    NeedApp();
    const ServeLimits limits;
    // One file sits exactly at maxFrames and one goes one frame past it, so the cases pin where
    // the limit falls.
    const auto atLimit = test::LongSolidGif(4, 4, limits.maxFrames);
    const auto overLimit = test::LongSolidGif(4, 4, limits.maxFrames + 1);
    struct Case {
        const std::vector<std::uint8_t>& file;
        OutputFormat format;
        int status;
        const char* mime;
    };
    const Case cases[] = {
        {atLimit, OutputFormat::Gif, 200, "image/gif"},
        {overLimit, OutputFormat::Gif, 422, nullptr},
        {overLimit, OutputFormat::WebP, 422, nullptr},
        // A still output draws the first frame only.
        {overLimit, OutputFormat::Png, 200, "image/png"},
    };
    for (const Case& c : cases) {
        const auto outcome = RenderServeJob(UploadJob(c.file, c.format), limits);
        ASSERT_EQ(StatusOf(outcome), c.status) << int(c.format);
        if (c.mime) {
            EXPECT_EQ(std::get<RenderedMeme>(outcome).mime, c.mime);
        }
    }
}

TEST(ServeRender, WorkPastItsTimeIsRefused) {
    NeedApp();
    ServeLimits limits;
    // With zero seconds allowed, even a three-frame GIF runs out of time.
    limits.maxWorkSeconds = 0;
    const auto outcome =
        RenderServeJob(UploadJob(test::LongSolidGif(4, 4, 3), OutputFormat::Gif), limits);
    ASSERT_EQ(StatusOf(outcome), 422);
    EXPECT_NE(std::get<ServeError>(outcome).chinese.find("30"), std::string::npos);
}

}  // namespace
}  // namespace qc
