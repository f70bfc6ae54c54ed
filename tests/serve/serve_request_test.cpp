/*
 * Tests the serve layer's request handling. ParseRenderJson, ParseShortRender (path plus query)
 * and ParseRenderMultipart (a meme part plus uploaded pictures for the picture, stickers and
 * faces) each turn a request into a ServeJob or refuse it with a ServeError status.
 * ServedTemplates is checked for lookup by id or name and for its JSON list. BearerMatches and
 * AnnouncesTooLargeBody are checked on raw header text. The templates are loaded once and shared
 * by every test.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <string>
#include <tuple>
#include <vector>

#include "serve/bearer_token.h"
#include "serve/body_guard.h"
#include "serve/serve_request.h"
#include "serve/served_templates.h"

namespace qc {
namespace {

const ServedTemplates& Templates() {
    // The templates are loaded on first use and kept for the whole program; the cases depend on
    // ids such as "2", "9", "13" and "27".
    static const ServedTemplates templates = ServedTemplates::Load(QString());
    return templates;
}

// The default limits are used throughout, so the limits these cases hit are the defaults.
const ServeLimits kLimits;

// The smallest PNG file: its signature is what the upload check sniffs.
const QByteArray kPngHead = QByteArray::fromHex("89504e470d0a1a0a");

int StatusOf(const ServeOutcome<ServeJob>& outcome) {
    if (const auto* error = std::get_if<ServeError>(&outcome)) return error->status;
    return 200;
}

QByteArray Captions(int count) {
    QByteArray list = "[";
    // No comma comes before the first entry, for example Captions(2) gives
    // [{"text":"x"},{"text":"x"}].
    for (int i = 0; i < count; ++i) list += (i ? "," : "") + QByteArray(R"({"text":"x"})");
    return list + "]";
}

struct Refused {
    const char* what;
    QByteArray json;
    int status;
};

TEST(ServeRequest, RefusesWhatItCannotServeWithAReasonInBothLanguages) {
    // A text of 2001 letters is refused with 413.
    const QByteArray longText(2001, 'a');
    const std::vector<Refused> cases = {
        {"not JSON", "{bad", 400},
        {"not an object", "[1,2]", 400},
        {"no template and no picture", R"({"captions":[]})", 400},
        {"unknown template", R"({"template":"no such"})", 404},
        {"a path for a template", R"({"template":"../../etc/passwd"})", 404},
        {"captions not a list", R"({"template":"9","captions":{}})", 400},
        {"101 captions", R"({"template":"9","captions":)" + Captions(101) + "}", 413},
        {"text too long", R"({"template":"9","captions":[{"text":")" + longText + R"("}]})", 413},
        {"text not a string", R"({"template":"9","captions":[{"text":5}]})", 400},
        {"bad colour", R"({"template":"9","captions":[{"text":"a","style":{"colour":"red"}}]})",
         400},
        {"size out of range", R"({"template":"9","captions":[{"text":"a","style":{"size":96}}]})",
         400},
        {"bad place name", R"({"template":"9","captions":[{"text":"a","place":"middle"}]})", 400},
        {"place without h",
         R"({"template":"9","captions":[{"text":"a","place":{"x":1,"y":1,"w":5}}]})", 400},
        {"place too wide",
         R"({"template":"9","captions":[{"text":"a","place":{"x":0,"y":0,"w":5000,"h":5}}]})", 400},
        {"unknown format", R"({"template":"9","format":"bmp"})", 400},
        {"maxSide too large", R"({"template":"9","maxSide":5000})", 400},
        {"maxBytes for a PNG", R"({"template":"9","maxBytes":1000})", 400},
        {"unknown preset", R"({"template":"9","preset":"icq"})", 400},
        {"a preset and maxSide", R"({"template":"9","preset":"qq","maxSide":100})", 400},
    };
    // Every refusal must carry both an English and a Chinese message, and ErrorJson must put them
    // under "error" and "错误".
    for (const Refused& c : cases) {
        const auto outcome = ParseRenderJson(c.json, Templates(), kLimits);
        EXPECT_EQ(StatusOf(outcome), c.status) << c.what;
        if (const auto* error = std::get_if<ServeError>(&outcome)) {
            EXPECT_FALSE(error->english.empty()) << c.what;
            EXPECT_FALSE(error->chinese.empty()) << c.what;
            const QJsonObject body = QJsonDocument::fromJson(ErrorJson(*error)).object();
            EXPECT_TRUE(body.value("error").isString()) << c.what;
            EXPECT_TRUE(body.value(QStringLiteral("错误")).isString()) << c.what;
        }
    }
    // 100 captions are accepted while 101 give 413, which pins the caption limit at 100.
    EXPECT_EQ(StatusOf(ParseRenderJson(R"({"template":"9","captions":)" + Captions(100) + "}",
                                       Templates(), kLimits)),
              200);
}

TEST(ServeRequest, JsonBecomesTheMemeRequestTheCommandLineWouldMake) {
    // The template is looked up by name. "color" is accepted for the colour, and outline true on
    // its own gives a black outline.
    const auto outcome = ParseRenderJson(
        R"({"template":"熊猫1","format":"gif","maxSide":100,"maxBytes":50000,"captions":[
            {"text":"上","place":"top","style":{"color":"#ff0000","outline":true}},
            {"text":"box","place":{"x":10,"y":20,"w":30,"h":40},
             "style":{"size":20,"bold":false,"shadow":true,"outlineColour":"#00ff00","outlineWidth":2}}]})",
        Templates(), kLimits);
    ASSERT_EQ(StatusOf(outcome), 200);
    const ServeJob& job = std::get<ServeJob>(outcome);
    ASSERT_NE(job.served, nullptr);
    EXPECT_EQ(job.served->builtInIndex, 2);
    EXPECT_EQ(job.format, OutputFormat::Gif);
    EXPECT_EQ(job.settings.maxSide, 100);
    EXPECT_EQ(job.settings.maxBytes, 50000);
    ASSERT_EQ(job.meme.captions.size(), 2u);
    const CaptionRequest& top = job.meme.captions[0];
    EXPECT_EQ(top.place, CaptionPlace::Top);
    EXPECT_EQ(top.text, "上");
    EXPECT_EQ(top.own.colour, QColor(255, 0, 0));
    EXPECT_EQ(top.own.outline, QColor(Qt::black));
    const CaptionRequest& box = job.meme.captions[1];
    EXPECT_EQ(box.place, CaptionPlace::Given);
    EXPECT_EQ(box.own.points, 20);
    EXPECT_EQ(box.own.bold, false);
    EXPECT_TRUE(box.own.shadow);
    EXPECT_EQ(box.own.outline, QColor(0, 255, 0));
    EXPECT_EQ(box.own.outlineWidth, 2);
    EXPECT_EQ(box.own.boxWidth, 30);
    EXPECT_EQ(box.own.boxHeight, 40);
    // Counted from the picture's corner, handed on counted from the window's.
    const ServeJob other = std::get<ServeJob>(ParseRenderJson(
        R"({"template":"9","captions":[{"text":"a","place":{"x":0,"y":0,"w":5,"h":5}}]})",
        Templates(), kLimits));
    EXPECT_EQ(*box.own.left - *other.meme.captions[0].own.left, 10);
    EXPECT_EQ(*box.own.top - *other.meme.captions[0].own.top, 20);
}

TEST(ServeRequest, PresetsAreNamedAsTheExportDialogNamesThem) {
    const auto byJson = ParseRenderJson(R"({"template":"9","format":"gif","preset":"wechat"})",
                                        Templates(), kLimits);
    ASSERT_EQ(StatusOf(byJson), 200);
    EXPECT_EQ(std::get<ServeJob>(byJson).preset, SizePreset::WeChat);
    // In the short form the preset and the quality come from the query string.
    const auto shortForm =
        ParseShortRender("9/a/b.webp", "preset=telegram&quality=70", Templates(), kLimits);
    ASSERT_EQ(StatusOf(shortForm), 200);
    EXPECT_EQ(std::get<ServeJob>(shortForm).preset, SizePreset::Telegram);
    EXPECT_EQ(std::get<ServeJob>(shortForm).settings.quality, 70);
}

TEST(ServeRequest, NoCaptionsDrawsNoStartText) {
    const auto outcome = ParseRenderJson(R"({"template":"9"})", Templates(), kLimits);
    ASSERT_EQ(StatusOf(outcome), 200);
    const ServeJob& job = std::get<ServeJob>(outcome);
    // Even a request with no captions holds one caption, with empty text.
    ASSERT_EQ(job.meme.captions.size(), 1u);
    EXPECT_TRUE(job.meme.captions[0].text.empty());
}

struct ShortCase {
    const char* path;
    const char* query;
    int status;
    std::vector<std::pair<CaptionPlace, std::string>> captions;
    // Format defaults to Png because most short paths end in .png.
    OutputFormat format = OutputFormat::Png;
};

TEST(ServeRequest, ShortAddressesDecodeTheirTexts) {
    const auto top = CaptionPlace::Top, bottom = CaptionPlace::Bottom, given = CaptionPlace::Given;
    // A path is template/top/bottom.ext. "~" becomes a line break, texts are percent-decoded, "-"
    // leaves out the top caption, and empty texts give one placed caption. A decoded "/" stays
    // inside its text and only the last dot starts the extension. Two or four parts, no extension,
    // an unknown extension or bytes that do not decode give 400, and an unknown template gives
    // 404.
    const std::vector<ShortCase> cases = {
        {"9/a~b/c.png", "", 200, {{top, "a\nb"}, {bottom, "c"}}},
        {"9/%E4%B8%8A%E9%9D%A2/_x_.jpg",
         "",
         200,
         {{top, "上面"}, {bottom, "_x_"}},
         OutputFormat::Jpeg},
        {"9/-/%E4%B8%8B.gif", "", 200, {{bottom, "下"}}, OutputFormat::Gif},
        {"9//.webp", "", 200, {{given, ""}}, OutputFormat::WebP},
        {"9/a%2Fb/c.d.png", "", 200, {{top, "a/b"}, {bottom, "c.d"}}},
        {"%E7%86%8A%E7%8C%AB1/a/b.png", "quality=50&maxSide=64", 200, {{top, "a"}, {bottom, "b"}}},
        {"9/a.png", "", 400, {}},
        {"9/a/b/c.png", "", 400, {}},
        {"9/a/b", "", 400, {}},
        {"9/a/b.bmp", "", 400, {}},
        {"9/%FF/b.png", "", 400, {}},
        {"nope/a/b.png", "", 404, {}},
        {"9/a/b.png", "maxSide=big", 400, {}},
        {"9/a/b.png", "maxBytes=100", 400, {}},
        {"9/a/b.png", "preset=custom", 400, {}},
    };
    for (const ShortCase& c : cases) {
        const auto outcome = ParseShortRender(c.path, c.query, Templates(), kLimits);
        ASSERT_EQ(StatusOf(outcome), c.status) << c.path;
        // Refused cases check only the status.
        if (c.status != 200) continue;
        const ServeJob& job = std::get<ServeJob>(outcome);
        EXPECT_EQ(job.format, c.format) << c.path;
        ASSERT_EQ(job.meme.captions.size(), c.captions.size()) << c.path;
        for (std::size_t i = 0; i < c.captions.size(); ++i) {
            EXPECT_EQ(job.meme.captions[i].place, c.captions[i].first) << c.path;
            EXPECT_EQ(job.meme.captions[i].text, c.captions[i].second) << c.path;
        }
    }
}

QByteArray Multipart(const QByteArray& boundary,
                     const std::vector<std::pair<QByteArray, QByteArray>>& parts) {
    QByteArray body;
    // Every part gets the file name "f" and an octet-stream type; the body ends with the closing
    // boundary that carries the trailing "--".
    for (const auto& [name, content] : parts)
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name +
                "\"; filename=\"f\"\r\nContent-Type: application/octet-stream\r\n\r\n" + content +
                "\r\n";
    return body + "--" + boundary + "--\r\n";
}

TEST(ServeRequest, MultipartCarriesTheMemeAndAnUploadedPicture) {
    const QByteArray type = "multipart/form-data; boundary=XyZ";
    const QByteArray meme = R"({"captions":[{"text":"hi","place":"top"}]})";
    const auto good =
        ParseRenderMultipart(Multipart("XyZ", {{"meme", meme}, {"picture", kPngHead + "rest"}}),
                             type, Templates(), kLimits);
    ASSERT_EQ(StatusOf(good), 200);
    EXPECT_EQ(std::get<ServeJob>(good).picture, kPngHead + "rest");
    // An uploaded picture leaves served null, because there is no template.
    EXPECT_EQ(std::get<ServeJob>(good).served, nullptr);

    const QByteArray whole = Multipart("XyZ", {{"meme", meme}, {"picture", kPngHead}});
    // The boundary must be present in the content type and must match the body; the quoted form of
    // it is accepted.
    const std::vector<std::pair<const char*, std::pair<QByteArray, int>>> refused = {
        {"no boundary", {"multipart/form-data", 400}},
        {"another boundary", {"multipart/form-data; boundary=Other", 400}},
        {"quoted boundary", {"multipart/form-data; boundary=\"XyZ\"", 200}},
    };
    for (const auto& [what, c] : refused)
        EXPECT_EQ(StatusOf(ParseRenderMultipart(whole, c.first, Templates(), kLimits)), c.second)
            << what;
    // Cutting 20 bytes loses the closing boundary and gives 400. A picture together with a
    // template gives 400 too, while a part that is not a picture gives 415.
    const std::vector<std::pair<const char*, std::pair<QByteArray, int>>> bodies = {
        {"cut short", {whole.left(whole.size() - 20), 400}},
        {"no meme part", {Multipart("XyZ", {{"picture", kPngHead}}), 400}},
        {"not a picture", {Multipart("XyZ", {{"meme", meme}, {"picture", "GIF89"}}), 415}},
        {"template and picture",
         {Multipart("XyZ", {{"meme", R"({"template":"9"})"}, {"picture", kPngHead}}), 400}},
        {"empty", {"", 400}},
    };
    for (const auto& [what, c] : bodies)
        EXPECT_EQ(StatusOf(ParseRenderMultipart(c.first, type, Templates(), kLimits)), c.second)
            << what;
}

TEST(ServeRequest, StickersAndFacesNameTheirUploadedParts) {
    const QByteArray type = "multipart/form-data; boundary=B";
    // The meme part always goes first, followed by the given files in order.
    const auto parse = [&](const QByteArray& meme,
                           std::vector<std::pair<QByteArray, QByteArray>> files) {
        files.insert(files.begin(), {"meme", meme});
        return ParseRenderMultipart(Multipart("B", files), type, Templates(), kLimits);
    };
    // Stickers and faces refer to parts by name. Both stickers naming "dog" give two copies in
    // stickerFiles. The angle 370.5 comes out as 10.5, and captionsUnder 1 becomes captionsBefore
    // 1.
    const auto good = parse(
        R"({"template":"27","captions":[{"text":"a"},{"text":"b"}],"faces":["me"],
            "stickers":[{"upload":"dog","x":-5,"y":6,"w":70,"angle":370.5,"captionsUnder":1},
                        {"upload":"dog"}]})",
        {{"dog", kPngHead + "dog"}, {"me", kPngHead + "me"}});
    ASSERT_EQ(StatusOf(good), 200);
    const ServeJob& job = std::get<ServeJob>(good);
    ASSERT_EQ(job.meme.stickers.size(), 2u);
    EXPECT_EQ(job.stickerFiles, (std::vector<QByteArray>{kPngHead + "dog", kPngHead + "dog"}));
    EXPECT_EQ(job.faceFiles, std::vector<QByteArray>{kPngHead + "me"});
    const StickerRequest& placed = job.meme.stickers[0];
    EXPECT_EQ(std::tuple(placed.left, placed.top, placed.width, placed.captionsBefore),
              std::tuple(std::optional(-5), std::optional(6), std::optional(70), std::size_t(1)));
    EXPECT_DOUBLE_EQ(placed.angle, 10.5);
    // Without a place it is centred as 添加贴图 centres it, above every caption.
    EXPECT_FALSE(job.meme.stickers[1].left);
    // With no place given, captionsBefore equals the number of captions (2), so the sticker lies
    // above them all.
    EXPECT_EQ(job.meme.stickers[1].captionsBefore, 2u);

    const QByteArray nine = R"({"template":"9",)";
    // A name must match an existing part, x needs y, and w needs a place. Nine stickers give 413.
    // A face needs a free slot on the template, and a face part that is not a picture gives 415.
    const std::vector<std::tuple<const char*, QByteArray, int>> refused = {
        {"a part that is not there", nine + R"("stickers":[{"upload":"cat"}]})", 400},
        {"a path for a part", nine + R"("stickers":[{"upload":"../../etc/passwd"}]})", 400},
        {"no part named", nine + R"("stickers":[{"x":1,"y":1}]})", 400},
        {"x without y", nine + R"("stickers":[{"upload":"dog","x":1}]})", 400},
        {"w without a place", nine + R"("stickers":[{"upload":"dog","w":9}]})", 400},
        {"an angle that is no number", nine + R"("stickers":[{"upload":"dog","angle":"up"}]})",
         400},
        {"nine stickers",
         nine + R"("stickers":[)" + QByteArray(R"({"upload":"dog"},)").repeated(8) +
             R"({"upload":"dog"}]})",
         413},
        {"a face on a template without a slot", R"({"template":"13","faces":["dog"]})", 400},
        {"two faces for one slot", R"({"template":"27","faces":["dog","dog"]})", 400},
        {"a face that is no picture", R"({"template":"27","faces":["text"]})", 415},
    };
    for (const auto& [what, meme, status] : refused)
        EXPECT_EQ(StatusOf(parse(meme, {{"dog", kPngHead}, {"text", "hello"}})), status) << what;
    // Two parts with the same name are refused, even when the meme names neither of them.
    EXPECT_EQ(StatusOf(parse(R"({"template":"9"})", {{"dog", kPngHead}, {"dog", kPngHead}})), 400)
        << "two parts of one name";
}

TEST(ServeRequest, TemplatesAreFoundByIdOrNameAndListedWithPinyin) {
    ASSERT_NE(Templates().find("9"), nullptr);
    EXPECT_EQ(Templates().find("熊猫1"), Templates().find("2"));
    // A resource path is not accepted as a key, and "38" finds no template.
    EXPECT_EQ(Templates().find(":/templates/09.jpg"), nullptr);
    EXPECT_EQ(Templates().find("38"), nullptr);
    const QJsonObject list = QJsonDocument::fromJson(Templates().listJson()).object();
    // Entry 2 of the list is the template with id "2"; its pinyin has one syllable per word,
    // separated by spaces.
    const QJsonObject third = list.value("templates").toArray().at(2).toObject();
    EXPECT_EQ(third.value("id").toString(), "2");
    EXPECT_EQ(third.value("pinyin").toString(), "xiong mao 1");
    EXPECT_EQ(third.value("width").toInt(), 160);
    EXPECT_EQ(third.value("places").toObject().value("bottom").toObject().value("y").toInt(),
              155 - 31);
    // The chicken of 马杀鸡 has no face to replace.
    EXPECT_TRUE(
        list.value("templates").toArray().at(13).toObject().value("faces").toArray().isEmpty());
    const QJsonObject pandaHead = list.value("templates").toArray().at(27).toObject();
    ASSERT_EQ(pandaHead.value("faces").toArray().size(), 1);
    // Template 27 has one face slot, and its rx is positive.
    EXPECT_GT(pandaHead.value("faces").toArray().at(0).toObject().value("rx").toDouble(), 0);
}

TEST(ServeRequest, BearerTokenMustMatchWhole) {
    // Only the exact "Bearer " prefix followed by the whole token matches; the case of the scheme
    // and of the token both count, and neither a missing prefix nor a trailing space is accepted.
    const std::vector<std::pair<QByteArray, bool>> cases = {
        {"Bearer s3cret", true},  {"Bearer s3cre", false}, {"Bearer s3cret ", false},
        {"bearer s3cret", false}, {"s3cret", false},       {"", false},
        {"Bearer S3cret", false},
    };
    for (const auto& [header, expected] : cases)
        EXPECT_EQ(BearerMatches(header, "s3cret"), expected) << header.constData();
    // An empty expected token never matches, even against a bare "Bearer ".
    EXPECT_FALSE(BearerMatches("Bearer ", ""));
}

TEST(ServeRequest, TooLargeBodiesAreSeenFromTheHead) {
    // 20971520 is exactly 20 × 1024 × 1024, so it passes, while one byte more does not. The header
    // name is matched in any case and the space is optional. A length that is not a number counts
    // as too large, and a head with no length or a cut-off one counts as not too large.
    const std::vector<std::pair<QByteArray, bool>> cases = {
        {"POST /render HTTP/1.1\r\nContent-Length: 20971520\r\n\r\n", false},
        {"POST /render HTTP/1.1\r\ncontent-length:20971521\r\n\r\n", true},
        {"POST /render HTTP/1.1\r\nContent-Length: lots\r\n\r\n", true},
        {"GET /health HTTP/1.1\r\nHost: x\r\n\r\n", false},
        {"POST /render HTTP/1.1\r\nHost: x\r\nContent-Len", false},
    };
    for (const auto& [head, expected] : cases)
        EXPECT_EQ(AnnouncesTooLargeBody(head, 20 * 1024 * 1024), expected) << head.constData();
}

}  // namespace
}  // namespace qc
