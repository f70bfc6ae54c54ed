/*
 * Turns the service's three request shapes into a checked ServeJob or the first ServeError found.
 * ParseRenderMultipart splits a multipart body into a "meme" JSON part and named uploads and hands
 * both to ParseRenderJson, which reads the template or picture, captions, stickers, faces, format
 * and size settings in that order. ParseShortRender reads a template/top/bottom.ext path plus a
 * query string, builds the two captions itself, and reuses ReadPreset by turning query items into
 * QJsonValues. The order of reads matters: stickers count the captions already read, faces need
 * the template to know its slots, and format must be known before maxBytes is checked. Failures
 * are 400 for malformed fields, 404 for an unknown template, 413 for counts or lengths over a
 * limit and 415 for an upload that is no picture.
 */
#include "serve/serve_request.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QUrlQuery>
#include <cmath>
#include <limits>
#include <optional>
#include <span>

#include "picture/formats/picture_kind.h"
#include "picture/template_face_slots.h"
#include "serve/served_templates.h"
#include "shell/window_start.h"

namespace qc {
namespace {

// The ranges the window's controls reach, as `quipcanvas-cli render` checks them.
constexpr int kMinPoints = 1, kMaxPoints = 95;
// Inclusive bounds for a caption's outline width in pixels.
constexpr int kMinOutlineWidth = 1, kMaxOutlineWidth = 12;
// 1 << 30, that is 1,073,741,824 bytes, the largest maxBytes a request may give.
constexpr std::int64_t kMaxFitBytes = std::int64_t(1) << 30;
// "meme", "picture", the stickers and the faces; the panda heads have one face slot each.
constexpr int kMaxMultipartParts = 24;
// Bounds a sticker angle's magnitude before it is reduced modulo 360; larger finite values are
// refused.
constexpr double kMaxAngle = 1e6;

using Job = ServeOutcome<ServeJob>;

// Accepts only a JSON number that is finite, integral and within [low, high], both ends included:
// 3.0 gives 3, while 3.5, "3", true or an absent value give nullopt. The range is checked on the
// double, so nothing out of range reaches the int conversion.
std::optional<int> WholeNumber(const QJsonValue& value, int low, int high) {
    if (!value.isDouble()) return std::nullopt;
    const double d = value.toDouble();
    if (!std::isfinite(d) || d != std::floor(d) || d < low || d > high) return std::nullopt;
    return int(d);
}

// Only "#" followed by six hexadecimal digits passes: "#ff8800" gives 0xff8800, while "#fff",
// "ff8800" or "#12345g" give nullopt. A non-string value becomes an empty string and fails the
// length test. A QColor built from a QRgb ignores the alpha byte, so the colour is opaque.
std::optional<QColor> Colour(const QJsonValue& value) {
    const QString text = value.toString();
    if (text.size() != 7 || text[0] != QChar('#')) return std::nullopt;
    bool ok = false;
    const uint rgb = text.mid(1).toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    return QColor(QRgb(rgb));
}

// "colour" or "color", whichever the bot's authors spell.
QJsonValue EitherSpelling(const QJsonObject& o, const char* british, const char* american) {
    // When both keys are present the British spelling wins; when neither is, the American lookup
    // yields an undefined value, which callers read as "not given".
    return o.contains(QLatin1String(british)) ? o.value(QLatin1String(british))
                                              : o.value(QLatin1String(american));
}

// Prefixes the field name to both languages with status 400; Bad("size", "must be 1..95 points",
// …) gives "size: must be 1..95 points", and the Chinese text uses a full-width colon.
ServeError Bad(const std::string& field, const std::string& english, const std::string& chinese) {
    return BadRequest(field + ": " + english, field + "：" + chinese);
}

// Sets only the fields the style names and leaves the rest of `look` as it was; a missing or null
// style changes nothing. The first bad field returns at once, possibly leaving `look` partly
// filled, which does not matter because the whole request is refused.
std::optional<ServeError> ReadStyle(const QJsonValue& value, CaptionLook& look) {
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    if (!value.isObject()) return Bad("style", "must be an object", "应为对象");
    const QJsonObject style = value.toObject();
    const QJsonValue colour = EitherSpelling(style, "colour", "color");
    if (!colour.isUndefined()) {
        // The optional is stored first and tested afterwards, so a bad colour leaves look.colour
        // empty as well as returning the error.
        look.colour = Colour(colour);
        if (!look.colour) return Bad("colour", "must look like \"#rrggbb\"", "应形如 \"#rrggbb\"");
    }
    if (const QJsonValue size = style.value(QLatin1String("size")); !size.isUndefined()) {
        look.points = WholeNumber(size, kMinPoints, kMaxPoints);
        if (!look.points) return Bad("size", "must be 1..95 points", "应为 1 到 95 磅");
    }
    if (const QJsonValue bold = style.value(QLatin1String("bold")); !bold.isUndefined()) {
        if (!bold.isBool()) return Bad("bold", "must be true or false", "应为 true 或 false");
        look.bold = bold.toBool();
    }
    if (const QJsonValue shadow = style.value(QLatin1String("shadow")); !shadow.isUndefined()) {
        if (!shadow.isBool()) return Bad("shadow", "must be true or false", "应为 true 或 false");
        look.shadow = shadow.toBool();
    }
    const QJsonValue outline = style.value(QLatin1String("outline"));
    const QJsonValue outlineColour = EitherSpelling(style, "outlineColour", "outlineColor");
    const QJsonValue outlineWidth = style.value(QLatin1String("outlineWidth"));
    if (!outline.isUndefined() && !outline.isBool())
        return Bad("outline", "must be true or false", "应为 true 或 false");
    // Any of outline true, an outline colour or an outline width turns the outline on, black
    // unless a colour is given; the test is an or, so outline false with a width still draws one.
    if (outline.toBool() || !outlineColour.isUndefined() || !outlineWidth.isUndefined()) {
        look.outline = QColor(Qt::black);
        if (!outlineColour.isUndefined()) {
            look.outline = Colour(outlineColour);
            if (!look.outline)
                return Bad("outlineColour", "must look like \"#rrggbb\"", "应形如 \"#rrggbb\"");
        }
        // Without an explicit width look.outlineWidth keeps whatever it had.
        if (!outlineWidth.isUndefined()) {
            look.outlineWidth = WholeNumber(outlineWidth, kMinOutlineWidth, kMaxOutlineWidth);
            if (!look.outlineWidth)
                return Bad("outlineWidth", "must be 1..12 pixels", "应为 1 到 12 像素");
        }
    }
    return std::nullopt;
}

// Besides "top" and "bottom", a place is a box: x and y within ±maxSide, w and h from 1 to
// maxSide. Any other string falls through to the object test and fails with the same message.
std::optional<ServeError> ReadPlace(const QJsonValue& value, int maxSide, CaptionRequest& caption) {
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    if (value.isString()) {
        if (value.toString() == QLatin1String("top")) {
            caption.place = CaptionPlace::Top;
            return std::nullopt;
        }
        if (value.toString() == QLatin1String("bottom")) {
            caption.place = CaptionPlace::Bottom;
            return std::nullopt;
        }
    }
    if (!value.isObject())
        return Bad("place", "must be \"top\", \"bottom\" or {x, y, w, h}",
                   "应为 \"top\"、\"bottom\" 或 {x, y, w, h}");
    const QJsonObject box = value.toObject();
    const auto x = WholeNumber(box.value(QLatin1String("x")), -maxSide, maxSide);
    const auto y = WholeNumber(box.value(QLatin1String("y")), -maxSide, maxSide);
    const auto w = WholeNumber(box.value(QLatin1String("w")), 1, maxSide);
    const auto h = WholeNumber(box.value(QLatin1String("h")), 1, maxSide);
    if (!x || !y || !w || !h)
        return Bad("place", "needs whole numbers x, y, w, h within the picture's size limit",
                   "需要在图片尺寸上限之内的整数 x、y、w、h");
    // The request counts from the picture's corner; the meme, like the window, from the
    // window's.
    caption.own.left = *x + kPictureBoxStart.x();
    // With x 10 and y 20, the caption's corner lands at kPictureBoxStart plus (10, 20).
    caption.own.top = *y + kPictureBoxStart.y();
    caption.own.boxWidth = *w;
    caption.own.boxHeight = *h;
    return std::nullopt;
}

std::optional<ServeError> ReadCaptions(const QJsonValue& value, const ServeLimits& limits,
                                       MemeRequest& meme) {
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    if (!value.isArray()) return Bad("captions", "must be a list", "应为列表");
    const QJsonArray captions = value.toArray();
    // The count is checked before any item is read, so 101 captions are refused with 413 however
    // well formed they are.
    if (std::size_t(captions.size()) > kMaxCaptions)
        return ServeError{413, "at most 100 captions", "最多 100 段文字", std::nullopt};
    for (const QJsonValue& item : captions) {
        if (!item.isObject()) return Bad("captions", "each must be an object", "每一项应为对象");
        const QJsonObject o = item.toObject();
        const QJsonValue text = o.value(QLatin1String("text"));
        if (!text.isString()) return Bad("text", "must be a string", "应为字符串");
        // QString::size counts UTF-16 code units, so a character outside the Basic Multilingual
        // Plane, such as most emoji, counts as two toward maxCaptionChars.
        if (text.toString().size() > limits.maxCaptionChars)
            return ServeError{413, "a caption is longer than 2000 characters",
                              "一段文字超过 2000 个字符", std::nullopt};
        CaptionRequest caption;
        // toStdString converts to UTF-8, the encoding the meme's captions hold.
        caption.text = text.toString().toStdString();
        // The place is read before the style, and both fill the same caption; the first error of
        // either ends parsing of all captions.
        if (auto bad = ReadPlace(o.value(QLatin1String("place")), limits.maxOutputSide, caption))
            return bad;
        // The style is read into caption.own, the same object ReadPlace filled with the box.
        if (auto bad = ReadStyle(o.value(QLatin1String("style")), caption.own)) return bad;
        meme.captions.push_back(std::move(caption));
    }
    return std::nullopt;
}

std::optional<ServeError> ReadFormat(const QString& name, OutputFormat& format) {
    // Case-insensitive, so "PNG", "Jpg" and "jpeg" are all accepted; "jpg" and "jpeg" both mean
    // JPEG.
    const QString lower = name.toLower();
    if (lower == QLatin1String("png"))
        format = OutputFormat::Png;
    else if (lower == QLatin1String("jpg") || lower == QLatin1String("jpeg"))
        format = OutputFormat::Jpeg;
    else if (lower == QLatin1String("gif"))
        format = OutputFormat::Gif;
    else if (lower == QLatin1String("webp"))
        format = OutputFormat::WebP;
    else
        return Bad("format", "must be png, jpg, gif or webp", "应为 png、jpg、gif 或 webp");
    return std::nullopt;
}

// The size: a chat program's preset as 导出… offers it, or `render`'s --quality, --max-side and
// --max-bytes.
std::optional<ServeError> ReadPreset(const QJsonValue& preset, const QJsonValue& quality,
                                     const QJsonValue& maxSide, const QJsonValue& maxBytes,
                                     const ServeLimits& limits, ServeJob& job) {
    // A preset must be a string naming a row other than Custom; a number or an unknown name fails.
    // It excludes maxSide and maxBytes but may be combined with quality.
    if (!preset.isUndefined()) {
        const SizePresetRow* row =
            preset.isString() ? SizePresetNamed(preset.toString().toStdString()) : nullptr;
        if (!row || row->preset == SizePreset::Custom)
            return Bad("preset", "must be none, wechat, qq, telegram or whatsapp",
                       "应为 none、wechat、qq、telegram 或 whatsapp");
        if (!maxSide.isUndefined() || !maxBytes.isUndefined())
            return Bad("preset", "sets the size itself: give no maxSide or maxBytes with it",
                       "已决定尺寸，不能再给 maxSide 或 maxBytes");
        job.preset = row->preset;
    }
    if (!quality.isUndefined()) {
        // Quality applies with or without a preset; RenderWithPreset passes it on to the export
        // choices.
        job.settings.quality = WholeNumber(quality, 1, 100);
        if (!job.settings.quality) return Bad("quality", "must be 1..100", "应为 1 到 100");
    }
    if (!maxSide.isUndefined()) {
        job.settings.maxSide = WholeNumber(maxSide, 1, limits.maxOutputSide);
        if (!job.settings.maxSide) return Bad("maxSide", "must be 1..4096", "应为 1 到 4096");
    }
    if (!maxBytes.isUndefined()) {
        const double d = maxBytes.toDouble(-1);
        if (!maxBytes.isDouble() || d < 1 || d > double(kMaxFitBytes) || d != std::floor(d))
            return Bad("maxBytes", "must be a byte count", "应为字节数");
        // Relies on job.format already being set: both callers read the format first, so maxBytes
        // with the default PNG format is refused.
        if (job.format != OutputFormat::Gif) return Bad("maxBytes", "fits GIFs only", "只用于 GIF");
        job.settings.maxBytes = std::int64_t(d);
    }
    return std::nullopt;
}

// Without any caption the meme would keep the window's start text; an empty one draws nothing.
void AtLeastOneCaption(MemeRequest& meme) {
    if (meme.captions.empty()) meme.captions.push_back({CaptionPlace::Given, std::string(), {}});
}

std::optional<ServeError> ReadTemplate(const QJsonValue& value, const ServedTemplates& templates,
                                       ServeJob& job) {
    // A template id may be a string or a whole number from 0 upward; anything else, such as 2.5 or
    // true, fails here.
    if (!value.isString() && !WholeNumber(value, 0, std::numeric_limits<int>::max()))
        return Bad("template", "must be a template id", "应为模板编号");
    // A numeric id is printed without decimals, so 7 and "7" look up the same template.
    const QString id =
        value.isDouble() ? QString::number(value.toDouble(), 'f', 0) : value.toString();
    // `served` points into `templates`, so the list must outlive the job.
    job.served = templates.find(id);
    if (!job.served)
        return ServeError{404, "no template is called " + id.toStdString(),
                          "没有名为 " + id.toStdString() + " 的模板", std::nullopt};
    return std::nullopt;
}

// Only sniffs the kind from the leading bytes; the full decode, and its pixel limit, happen later
// in RenderServeJob.
std::optional<ServeError> CheckPicture(const QByteArray& picture) {
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(picture.constData()),
                          std::size_t(picture.size()));
    if (DetectPictureKind(bytes) == PictureKind::None)
        return ServeError{415, "the uploaded file is no picture of a kind we read",
                          "上传的文件不是可读取的图片格式", std::nullopt};
    return std::nullopt;
}

// Stateless decoding: any invalid byte sequence sets ok to false, and the text decoded so far is
// still returned.
QString Utf8OrEmpty(const QByteArray& bytes, bool& ok) {
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    ok = !decoder.hasError();
    return text;
}

// An uploaded file the JSON names: its bytes, checked to be a picture of a kind we read.
std::optional<ServeError> Uploaded(const QJsonValue& name, const char* field,
                                   const Uploads& uploads, QByteArray& bytes) {
    // The name must be a non-empty string matching an upload key exactly, compared as UTF-8 bytes.
    if (!name.isString() || name.toString().isEmpty())
        return Bad(field, "must name an uploaded part", "应为上传部分的名称");
    const auto found = uploads.find(name.toString().toUtf8());
    if (found == uploads.end())
        return Bad(field, "no uploaded part is named " + name.toString().toStdString(),
                   "没有名为 " + name.toString().toStdString() + " 的上传部分");
    if (auto bad = CheckPicture(found->second)) return bad;
    bytes = found->second;
    return std::nullopt;
}

// Stickers are read after captions, because each sticker's default layer counts the captions
// already in job.meme.
std::optional<ServeError> ReadStickers(const QJsonValue& value, const Uploads& uploads,
                                       const ServeLimits& limits, ServeJob& job) {
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    if (!value.isArray()) return Bad("stickers", "must be a list", "应为列表");
    const QJsonArray stickers = value.toArray();
    // The count is checked before any upload is looked at, so nine stickers fail with 413 even if
    // all their parts exist.
    if (stickers.size() > limits.maxStickers)
        return ServeError{413, "at most 8 stickers", "最多 8 张贴图", std::nullopt};
    const int side = limits.maxOutputSide;
    for (const QJsonValue& item : stickers) {
        if (!item.isObject()) return Bad("stickers", "each must be an object", "每一项应为对象");
        const QJsonObject o = item.toObject();
        StickerRequest sticker;
        QByteArray bytes;
        if (auto bad = Uploaded(o.value(QLatin1String("upload")), "upload", uploads, bytes))
            return bad;
        const QJsonValue x = o.value(QLatin1String("x")), y = o.value(QLatin1String("y"));
        // Giving either x or y requires both: with only x, y is undefined and WholeNumber fails,
        // so the request is refused.
        if (!x.isUndefined() || !y.isUndefined()) {
            sticker.left = WholeNumber(x, -side, side);
            sticker.top = WholeNumber(y, -side, side);
            if (!sticker.left || !sticker.top)
                return Bad("stickers", "x and y must be whole numbers within the size limit",
                           "x 和 y 应为尺寸上限之内的整数");
            if (const QJsonValue w = o.value(QLatin1String("w")); !w.isUndefined()) {
                sticker.width = WholeNumber(w, 1, side);
                if (!sticker.width) return Bad("stickers", "w must be 1..4096", "w 应为 1 到 4096");
            }
        } else if (o.contains(QLatin1String("w"))) {
            return Bad("stickers", "w needs x and y", "给出 w 时也要给出 x 和 y");
        }
        if (const QJsonValue angle = o.value(QLatin1String("angle")); !angle.isUndefined()) {
            // A non-number becomes NaN and fails isfinite; the isDouble test refuses numeric
            // strings.
            const double d = angle.toDouble(std::numeric_limits<double>::quiet_NaN());
            if (!angle.isDouble() || !std::isfinite(d) || std::abs(d) > kMaxAngle)
                return Bad("stickers", "angle must be a number of degrees", "angle 应为角度数");
            // fmod keeps the sign of the angle: 450 gives 90, -450 gives -90, and 720 gives 0.
            sticker.angle = std::fmod(d, 360.0);
        }
        // Above every caption unless it says how many lie under it.
        sticker.captionsBefore = job.meme.captions.size();
        if (const QJsonValue under = o.value(QLatin1String("captionsUnder"));
            !under.isUndefined()) {
            // captionsUnder replaces the default count with any value from 0 to kMaxCaptions.
            const auto n = WholeNumber(under, 0, int(kMaxCaptions));
            if (!n) return Bad("captionsUnder", "must be 0..100", "应为 0 到 100");
            sticker.captionsBefore = std::size_t(*n);
        }
        // Request and file are appended together so meme.stickers and stickerFiles keep the same
        // order.
        job.meme.stickers.push_back(std::move(sticker));
        job.stickerFiles.push_back(std::move(bytes));
    }
    return std::nullopt;
}

// Faces are a list of upload names only; each becomes a default face request beside its file.
std::optional<ServeError> ReadFaces(const QJsonValue& value, const Uploads& uploads,
                                    ServeJob& job) {
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    if (!value.isArray()) return Bad("faces", "must be a list", "应为列表");
    const QJsonArray faces = value.toArray();
    // An empty list is accepted even for a template with no face slots.
    if (faces.isEmpty()) return std::nullopt;
    // Only a built-in template has slots; a served template without a built-in index or an
    // uploaded picture counts as zero, so any face is refused for them.
    const std::size_t slotCount =
        job.served && job.served->builtInIndex ? FaceSlotsOf(*job.served->builtInIndex).size() : 0;
    if (std::size_t(faces.size()) > slotCount) {
        const std::string count = std::to_string(slotCount);
        return slotCount == 0
                   ? Bad("faces", "the template has no face slot", "这个模板没有脸部位置")
                   : Bad("faces", "the template has " + count + " face slot(s)",
                         "这个模板只有 " + count + " 个脸部位置");
    }
    for (const QJsonValue& name : faces) {
        QByteArray bytes;
        if (auto bad = Uploaded(name, "faces", uploads, bytes)) return bad;
        // The face request is left default; only its position in the list ties it to its file.
        job.meme.faces.emplace_back();
        job.faceFiles.push_back(std::move(bytes));
    }
    return std::nullopt;
}

}  // namespace

Job ParseRenderJson(const QByteArray& json, const ServedTemplates& templates,
                    const ServeLimits& limits, const Uploads& uploads) {
    // The picture comes from the upload named "picture"; for a bare JSON body with no uploads it
    // is empty.
    const auto pictureUpload = uploads.find("picture");
    const QByteArray picture =
        pictureUpload == uploads.end() ? QByteArray() : pictureUpload->second;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Fails both when the text is no valid JSON and when it parses to something other than an
    // object, such as an array.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return BadRequest("the body is no JSON object (" + error.errorString().toStdString() + ")",
                          "请求内容不是 JSON 对象");
    const QJsonObject o = document.object();
    ServeJob job;
    const QJsonValue templateId = o.value(QLatin1String("template"));
    // An empty "picture" part counts as no picture here; ParseRenderMultipart refuses an empty one
    // before calling.
    if (!templateId.isUndefined() && !picture.isEmpty())
        return BadRequest("give a template or a picture, not both", "模板和图片只能二选一");
    if (templateId.isUndefined() && picture.isEmpty())
        return BadRequest("give a template or upload a picture", "请指定模板或上传图片");
    if (!templateId.isUndefined()) {
        if (auto bad = ReadTemplate(templateId, templates, job)) return *bad;
    } else {
        if (auto bad = CheckPicture(picture)) return *bad;
        job.picture = picture;
    }
    // Captions before stickers, and the template before faces, as ReadStickers and ReadFaces
    // depend on them.
    if (auto bad = ReadCaptions(o.value(QLatin1String("captions")), limits, job.meme)) return *bad;
    if (auto bad = ReadStickers(o.value(QLatin1String("stickers")), uploads, limits, job))
        return *bad;
    if (auto bad = ReadFaces(o.value(QLatin1String("faces")), uploads, job)) return *bad;
    // Runs after the stickers took their default layer count, so an added empty caption does not
    // change it.
    AtLeastOneCaption(job.meme);
    // Read before ReadPreset, which needs it to allow maxBytes only for GIF; without a format the
    // job stays PNG.
    const QJsonValue format = o.value(QLatin1String("format"));
    if (!format.isUndefined()) {
        if (!format.isString()) return Bad("format", "must be a string", "应为字符串");
        if (auto bad = ReadFormat(format.toString(), job.format)) return *bad;
    }
    if (auto bad = ReadPreset(o.value(QLatin1String("preset")), o.value(QLatin1String("quality")),
                              o.value(QLatin1String("maxSide")), o.value(QLatin1String("maxBytes")),
                              limits, job))
        return *bad;
    return job;
}

Job ParseRenderMultipart(const QByteArray& body, const QByteArray& contentType,
                         const ServedTemplates& templates, const ServeLimits& limits) {
    // One error value serves every structural failure below, all with status 400.
    const ServeError broken =
        BadRequest("the multipart body is malformed", "multipart 请求格式有误");
    // The boundary runs from "boundary=" to the next ";", trimmed and unquoted: for
    // multipart/form-data; boundary="abc"; x=y it is abc. It must be 1 to 200 bytes long.
    const qsizetype at = contentType.indexOf("boundary=");
    if (at < 0) return broken;
    QByteArray boundary = contentType.mid(at + 9);
    if (const qsizetype end = boundary.indexOf(';'); end >= 0) boundary.truncate(end);
    boundary = boundary.trimmed();
    if (boundary.size() >= 2 && boundary.startsWith('"') && boundary.endsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    if (boundary.isEmpty() || boundary.size() > 200) return broken;
    // Anything before the first delimiter is skipped; each part's content ends where CRLF followed
    // by the delimiter begins.
    const QByteArray delimiter = "--" + boundary;
    const QByteArray separator = "\r\n" + delimiter;

    std::optional<QByteArray> meme;
    Uploads uploads;
    qsizetype pos = body.indexOf(delimiter);
    if (pos < 0) return broken;
    pos += delimiter.size();
    // After each delimiter comes either "--", the end, or CRLF and another part. The part check
    // runs before each new part, so at most kMaxMultipartParts, 24, parts are read and a 25th is
    // refused.
    for (int parts = 0;; ++parts) {
        if (body.mid(pos, 2) == "--") break;  // the closing delimiter
        if (parts >= kMaxMultipartParts || body.mid(pos, 2) != "\r\n") return broken;
        pos += 2;
        // A part's headers end at the first blank line; a part with no blank line or no following
        // delimiter is malformed.
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", pos);
        if (headersEnd < 0) return broken;
        const QByteArray headers = body.mid(pos, headersEnd - pos);
        const qsizetype contentStart = headersEnd + 4;
        const qsizetype contentEnd = body.indexOf(separator, contentStart);
        if (contentEnd < 0) return broken;
        QByteArray name;
        // Lines are split on LF and trimmed, which removes the CR; only Content-Disposition lines
        // are read, matched case-insensitively, and the text from the first name=" up to the next
        // quote gives the part's name.
        for (const QByteArray& line : headers.split('\n')) {
            const QByteArray trimmed = line.trimmed();
            if (!trimmed.toLower().startsWith("content-disposition:")) continue;
            const qsizetype n = trimmed.indexOf("name=\"");
            if (n < 0) continue;
            const qsizetype close = trimmed.indexOf('"', n + 6);
            if (close < 0) return broken;
            name = trimmed.mid(n + 6, close - n - 6);
        }
        const QByteArray content = body.mid(contentStart, contentEnd - contentStart);
        // Every part needs a name and no name may repeat, "meme" included.
        if (name.isEmpty() || (name == "meme" && meme) || uploads.contains(name))
            return BadRequest("each part needs a name of its own", "每个部分都需要不同的名称");
        if (name == "meme")
            meme = content;
        else
            uploads.emplace(name, content);
        // Moves past CRLF and the delimiter, so pos points at either "--" or the CRLF before the
        // next part.
        pos = contentEnd + separator.size();
    }
    if (!meme)
        return BadRequest("the multipart body has no \"meme\" part",
                          "multipart 请求缺少 meme 部分");
    // An empty picture part is refused here with its own message, since ParseRenderJson would read
    // it as no picture at all.
    if (const auto picture = uploads.find("picture");
        picture != uploads.end() && picture->second.isEmpty())
        return BadRequest("the uploaded picture is empty", "上传的图片是空的");
    return ParseRenderJson(*meme, templates, limits, uploads);
}

Job ParseShortRender(const QByteArray& path, const QByteArray& query,
                     const ServedTemplates& templates, const ServeLimits& limits) {
    const ServeError shape =
        BadRequest("the address must be /render/{template}/{top}/{bottom}.{png|jpg|gif|webp}",
                   "地址应为 /render/模板/上方文字/下方文字.png（或 jpg、gif、webp）");
    // The path must split into exactly three segments, template, top and bottom.ext, so a caption
    // text cannot contain an unencoded slash.
    const QList<QByteArray> segments = path.split('/');
    if (segments.size() != 3) return shape;
    // The last dot splits off the format: "a.b.png" gives the text "a.b" and the format png.
    const qsizetype dot = segments[2].lastIndexOf('.');
    if (dot < 0) return shape;
    const QByteArray lastText = segments[2].left(dot);
    QString texts[3];
    for (int i = 0; i < 3; ++i) {
        bool utf8 = false;
        // Each segment is percent-decoded and then checked as UTF-8, so "%E4%BD%A0" becomes 你 and
        // a lone "%FF" is refused.
        texts[i] =
            Utf8OrEmpty(QByteArray::fromPercentEncoding(i == 2 ? lastText : segments[i]), utf8);
        if (!utf8) return BadRequest("the address is not UTF-8", "地址不是 UTF-8 编码");
    }
    ServeJob job;
    // The template is looked up by its decoded text; the format is read from the undecoded
    // extension.
    job.served = templates.find(texts[0]);
    if (!job.served)
        return ServeError{404, "no template is called " + texts[0].toStdString(),
                          "没有名为 " + texts[0].toStdString() + " 的模板", std::nullopt};
    if (auto bad = ReadFormat(QString::fromLatin1(segments[2].mid(dot + 1)), job.format))
        return *bad;
    const CaptionPlace places[] = {CaptionPlace::Top, CaptionPlace::Bottom};
    for (int i = 1; i < 3; ++i) {
        // An empty segment or "-" leaves that caption out: "x/-/hi.png" gives only a bottom
        // caption.
        if (texts[i].isEmpty() || texts[i] == QLatin1String("-")) continue;
        if (texts[i].size() > limits.maxCaptionChars)
            return ServeError{413, "a caption is longer than 2000 characters",
                              "一段文字超过 2000 个字符", std::nullopt};
        // A tilde becomes a line break, so "one~two" is drawn on two lines; a character count is
        // the same before and after.
        texts[i].replace(QChar('~'), QChar('\n'));
        job.meme.captions.push_back({places[i - 1], texts[i].toStdString(), {}});
    }
    AtLeastOneCaption(job.meme);
    const QUrlQuery q{QString::fromUtf8(query)};
    // Absent items stay undefined, parseable ones become numbers, and anything else becomes the
    // string "?", which ReadPreset then refuses with its usual per-field message.
    const auto number = [&](const char* key) -> QJsonValue {
        if (!q.hasQueryItem(QLatin1String(key))) return QJsonValue(QJsonValue::Undefined);
        bool ok = false;
        const double d = q.queryItemValue(QLatin1String(key)).toDouble(&ok);
        return ok ? QJsonValue(d) : QJsonValue(QStringLiteral("?"));
    };
    const QJsonValue preset = q.hasQueryItem(QLatin1String("preset"))
                                  ? QJsonValue(q.queryItemValue(QLatin1String("preset")))
                                  : QJsonValue(QJsonValue::Undefined);
    // The format is already set from the extension, so maxBytes here is allowed only for .gif
    // addresses.
    if (auto bad = ReadPreset(preset, number("quality"), number("maxSide"), number("maxBytes"),
                              limits, job))
        return *bad;
    return job;
}

}  // namespace qc
