#include "serve/serve_render.h"

#include <chrono>
#include <optional>
#include <span>

#include "picture/formats/animation.h"
#include "picture/formats/picture_decoder.h"
#include "render/meme_bytes.h"
#include "render/request_meme.h"
#include "serve/served_templates.h"

namespace qc {
namespace {

ServeError Unprocessable(std::string english, std::string chinese) {
    return {422, std::move(english), std::move(chinese), std::nullopt};
}

bool OutputAnimates(OutputFormat format) {
    return format == OutputFormat::Gif || format == OutputFormat::WebP;
}

}  // namespace

ServeOutcome<RenderedMeme> RenderServeJob(const ServeJob& job, const ServeLimits& limits) {
    const auto started = std::chrono::steady_clock::now();
    MemeRequest request = job.meme;
    std::optional<RenderPicture> picture;
    const RenderPicture* templatePicture = nullptr;
    if (job.served && job.served->builtInIndex) {
        request.templateIndex = *job.served->builtInIndex;
        templatePicture = &job.served->picture;
    } else if (job.served) {
        picture = job.served->picture;
    } else {
        auto decoded =
            DecodePicture(std::span(reinterpret_cast<const std::uint8_t*>(job.picture.constData()),
                                    std::size_t(job.picture.size())));
        if (!decoded)
            return Unprocessable("the uploaded picture could not be read: " + decoded.error(),
                                 "上传的图片无法读取");
        picture.emplace();
        picture->bytes = job.picture;
        picture->decoded = std::move(decoded.value());
    }
    if (picture && OutputAnimates(job.format) && picture->decoded.animation) {
        const std::size_t frames = picture->decoded.framesInFile
                                       ? picture->decoded.framesInFile
                                       : picture->decoded.animation->frames().size();
        if (frames > std::size_t(limits.maxFrames))
            return Unprocessable("the animation has more than 600 frames", "动图超过 600 帧");
    }
    auto meme = RenderMemeOf(request, picture ? &*picture : nullptr, templatePicture);
    if (!meme) return Unprocessable("the meme could not be built: " + meme.error(), "无法生成表情");
    const QSize size = EncodedSize(*meme, job.settings);
    if (size.width() > limits.maxOutputSide || size.height() > limits.maxOutputSide)
        return Unprocessable(
            "the picture would be larger than 4096 pixels a side; ask for a "
            "smaller maxSide",
            "输出图片的边长会超过 4096 像素，请用 maxSide 缩小");
    const auto deadline = started + std::chrono::seconds(limits.maxWorkSeconds);
    const KeepGoing keepGoing = [&] { return std::chrono::steady_clock::now() < deadline; };
    auto bytes = EncodeMemeBytes(*meme, job.format, job.settings, keepGoing);
    if (!keepGoing())
        return Unprocessable("the render took longer than 30 s", "生成时间超过 30 秒");
    if (!bytes)
        return ServeError{500, "encoding failed: " + bytes.error(), "编码失败", std::nullopt};
    RenderedMeme rendered;
    rendered.bytes =
        QByteArray(reinterpret_cast<const char*>(bytes->data()), qsizetype(bytes->size()));
    rendered.mime = OutputFormatRowOf(job.format).mime;
    return rendered;
}

}  // namespace qc
