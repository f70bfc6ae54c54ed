/*
 * Turns one parsed ServeJob into encoded bytes and a mime type, or into a ServeError whose status
 * says why it failed. RenderServeJob picks the picture source (a built-in template, a served
 * template's picture, or the uploaded bytes), then decodes sticker and face uploads through
 * ReadUpload, all under a pixel limit held for the whole call. It hands the decoded parts to
 * RenderMemeOf and then encodes either through the export path (RenderWithPreset, when the job
 * names a preset) or directly with EncodeMemeBytes. One deadline, counted from the start of the
 * call, is passed to both encoders as a KeepGoing callback and checked again afterwards. Checks
 * that depend on the decoded picture, such as frame count and output side, happen here rather than
 * in request parsing.
 */
#include "serve/serve_render.h"

#include <chrono>
#include <optional>
#include <span>

#include "base/limits.h"
#include "export/export_encoding.h"
#include "picture/formats/animation.h"
#include "picture/formats/picture_decoder.h"
#include "render/meme_bytes.h"
#include "render/request_meme.h"
#include "serve/served_templates.h"

namespace qc {
namespace {

// A request that parsed well but cannot be drawn or encoded gets 422, with no retry delay.
ServeError Unprocessable(std::string english, std::string chinese) {
    return {422, std::move(english), std::move(chinese), std::nullopt};
}

// Integer division truncates: a limit of 50,331,648 pixels (48 × 1024 × 1024) reports "48", and a
// limit of 1,500,000 reports "1".
ServeError TooManyPixels(const ServeLimits& limits) {
    const std::string megapixels = std::to_string(limits.maxPicturePixels / (1024 * 1024));
    return {413, "an uploaded picture is larger than " + megapixels + " megapixels",
            "上传的图片超过 " + megapixels + " 百万像素", std::nullopt};
}

// An uploaded file (`what` it is for, in both languages), read by the same readers as the
// window's under the thread's pixel limit.
ServeOutcome<RenderPicture> ReadUpload(const QByteArray& bytes, const ServeLimits& limits,
                                       const char* what, const char* chinese) {
    // The span only views the upload's bytes, so `bytes` must stay alive until DecodePicture
    // returns.
    auto decoded = DecodePicture(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                           std::size_t(bytes.size())));
    // The pixel-limit failure is tested before the general one, so an oversized upload gets 413
    // rather than the 422 for an unreadable file.
    if (!decoded && decoded.failure().kind == ErrorKind::PictureTooLarge)
        return TooManyPixels(limits);
    if (!decoded)
        return Unprocessable(
            std::string("the uploaded ") + what + " could not be read: " + decoded.error(),
            std::string("上传的") + chinese + "无法读取");
    // The RenderPicture carries the raw upload bytes as well as the decoded result.
    RenderPicture picture;
    picture.bytes = bytes;
    picture.decoded = std::move(decoded.value());
    return picture;
}

// The stickers' or faces' uploads, decoded; the first that cannot be read is answered.
ServeOutcome<std::vector<RenderPicture>> ReadUploads(const std::vector<QByteArray>& files,
                                                     const ServeLimits& limits, const char* what,
                                                     const char* chinese) {
    // The first file that fails ends the loop and its error is returned; pictures decoded before
    // it are dropped.
    std::vector<RenderPicture> pictures;
    for (const QByteArray& file : files) {
        auto picture = ReadUpload(file, limits, what, chinese);
        if (const ServeError* error = std::get_if<ServeError>(&picture)) return *error;
        pictures.push_back(std::get<RenderPicture>(std::move(picture)));
    }
    return pictures;
}

// 导出…'s format for the one asked; a still picture or a WebP-only preset then changes it as the
// dialog does.
ExportKind ExportKindOf(OutputFormat format) {
    // Png and any format not listed fall to ExportKind::Png; the plan may still change the kind
    // later, which is why RenderWithPreset takes the mime from plan.kind.
    switch (format) {
        case OutputFormat::Gif:
            return ExportKind::Gif;
        case OutputFormat::WebP:
            return ExportKind::AnimatedWebp;
        case OutputFormat::Jpeg:
            return ExportKind::Jpeg;
        default:
            return ExportKind::Png;
    }
}

// The file made as 导出… makes it with that preset: within its byte limit and side.
ServeOutcome<RenderedMeme> RenderWithPreset(const Meme& meme, const ServeJob& job,
                                            const ServeLimits& limits, const KeepGoing& keepGoing) {
    // The meme is drawn once into an export source; a failure here is a 500 because the request
    // itself was already accepted.
    auto source = CaptureExportSource(meme);
    if (!source)
        return ServeError{500, "drawing failed: " + source.error(), "绘制失败", std::nullopt};
    ExportChoices choices;
    choices.kind = ExportKindOf(job.format);
    // RenderServeJob calls this only when job.preset holds a value.
    choices.preset = *job.preset;
    // A quality the request gave replaces the choices' default; without one the default stays.
    if (job.settings.quality) choices.quality = *job.settings.quality;
    const ExportPlan plan = PlanFor(choices, *source);
    // When the plan sets no positive side, the meme's own box becomes the output size and is
    // checked against maxOutputSide; for example a 5000×300 box with plan.side 0 is refused, while
    // a positive plan.side skips this check.
    if (plan.side <= 0 &&
        (meme.box.width() > limits.maxOutputSide || meme.box.height() > limits.maxOutputSide))
        return Unprocessable("the picture would be larger than 4096 pixels a side",
                             "输出图片的边长会超过 4096 像素");
    // The encoder's callback asks whether to stop, so it is the negation of keepGoing.
    auto outcome = EncodeExport(*source, plan, [&] { return !keepGoing(); });
    // Checked after encoding as well, so a run cut short by the deadline is reported as a timeout
    // whatever outcome it returned.
    if (!keepGoing())
        return Unprocessable("the render took longer than 30 s", "生成时间超过 30 秒");
    // From the export encoder, ErrorKind::Other is reported as the preset's byte limit being
    // unreachable; every other failure kind becomes 500.
    if (!outcome && outcome.failure().kind == ErrorKind::Other)
        return Unprocessable("nothing fits the preset's limit: " + outcome.error(),
                             "无法压缩到预设的大小以内");
    if (!outcome)
        return ServeError{500, "encoding failed: " + outcome.error(), "编码失败", std::nullopt};
    RenderedMeme rendered;
    rendered.bytes = QByteArray(reinterpret_cast<const char*>(outcome->bytes.data()),
                                qsizetype(outcome->bytes.size()));
    // The mime follows plan.kind, which can differ from the format asked for.
    rendered.mime = MimeOf(plan.kind);
    return rendered;
}

// Only GIF and WebP output keep frames, so only they are subject to the frame limit.
bool OutputAnimates(OutputFormat format) {
    return format == OutputFormat::Gif || format == OutputFormat::WebP;
}

}  // namespace

ServeOutcome<RenderedMeme> RenderServeJob(const ServeJob& job, const ServeLimits& limits) {
    // Timing starts before any decoding, so the deadline covers decoding, drawing and encoding
    // together.
    const auto started = std::chrono::steady_clock::now();
    // Held for the whole call, so the picture, sticker and face decodes below all run under
    // maxPicturePixels.
    const ThreadPixelLimit pixelLimit(limits.maxPicturePixels);
    // A copy, because templateIndex is filled in here while the job stays const.
    MemeRequest request = job.meme;
    std::optional<RenderPicture> picture;
    const RenderPicture* templatePicture = nullptr;
    // A built-in template passes its index and its picture separately; a served template without a
    // built-in index passes its picture as if uploaded; with no template the uploaded bytes are
    // decoded now.
    if (job.served && job.served->builtInIndex) {
        request.templateIndex = *job.served->builtInIndex;
        templatePicture = &job.served->picture;
    } else if (job.served) {
        picture = job.served->picture;
    } else {
        auto decoded = ReadUpload(job.picture, limits, "picture", "图片");
        if (const ServeError* error = std::get_if<ServeError>(&decoded)) return *error;
        picture = std::get<RenderPicture>(std::move(decoded));
    }
    // A built-in template leaves `picture` empty and so skips this check. framesInFile is used
    // when non-zero, else the decoded frame count; with maxFrames 600, an animation of 700 frames
    // asked for as GIF is refused, while the same file asked for as PNG passes.
    if (picture && OutputAnimates(job.format) && picture->decoded.animation) {
        const std::size_t frames = picture->decoded.framesInFile
                                       ? picture->decoded.framesInFile
                                       : picture->decoded.animation->frames().size();
        if (frames > std::size_t(limits.maxFrames))
            return Unprocessable("the animation has more than 600 frames", "动图超过 600 帧");
    }
    // Stickers are decoded before faces, so when both have a bad file the sticker's error is the
    // one answered.
    auto stickers = ReadUploads(job.stickerFiles, limits, "sticker", "贴图");
    if (const ServeError* error = std::get_if<ServeError>(&stickers)) return *error;
    auto faces = ReadUploads(job.faceFiles, limits, "face", "脸部图片");
    if (const ServeError* error = std::get_if<ServeError>(&faces)) return *error;
    // std::get<0> is the decoded vector here, since either error was already returned above.
    auto meme = RenderMemeOf(request, picture ? &*picture : nullptr, templatePicture,
                             std::get<0>(stickers), std::get<0>(faces));
    if (!meme) return Unprocessable("the meme could not be built: " + meme.error(), "无法生成表情");
    const auto deadline = started + std::chrono::seconds(limits.maxWorkSeconds);
    // Captures `deadline` by reference; it outlives every call of keepGoing made within this
    // function.
    const KeepGoing keepGoing = [&] { return std::chrono::steady_clock::now() < deadline; };
    // A preset sends the job through the export path, which settles its own size, so the maxSide
    // check below is not reached.
    if (job.preset) return RenderWithPreset(*meme, job, limits, keepGoing);
    // EncodedSize takes job.settings, so a maxSide the request gave can bring an oversized meme
    // under the limit, as the error's hint suggests.
    const QSize size = EncodedSize(*meme, job.settings);
    if (size.width() > limits.maxOutputSide || size.height() > limits.maxOutputSide)
        return Unprocessable(
            "the picture would be larger than 4096 pixels a side; ask for a "
            "smaller maxSide",
            "输出图片的边长会超过 4096 像素，请用 maxSide 缩小");
    auto bytes = EncodeMemeBytes(*meme, job.format, job.settings, keepGoing);
    // As in RenderWithPreset, a passed deadline wins over whatever the encoder returned.
    if (!keepGoing())
        return Unprocessable("the render took longer than 30 s", "生成时间超过 30 秒");
    if (!bytes)
        return ServeError{500, "encoding failed: " + bytes.error(), "编码失败", std::nullopt};
    RenderedMeme rendered;
    rendered.bytes =
        QByteArray(reinterpret_cast<const char*>(bytes->data()), qsizetype(bytes->size()));
    // The mime comes from the requested format's row, since this path does not change the format.
    rendered.mime = OutputFormatRowOf(job.format).mime;
    return rendered;
}

}  // namespace qc
