/*
 * Builds, once at start, the list of templates a render service offers: the built-in catalog in
 * order, then each picture in the user's folder that decodes, each with an id, a name, its size
 * and its picture. A second pass over that list adds each name's pinyin and writes the JSON that
 * GET /templates answers with, holding default top and bottom caption places and, for built-ins,
 * their face slots. After Load nothing here changes the vector or the JSON, so find and listJson
 * only read what Load made.
 */
#include "serve/served_templates.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <atomic>
#include <cstdio>
#include <memory>
#include <span>

#include "base/file_reading.h"
#include "picture/formats/picture_decoder.h"
#include "picture/template_catalog.h"
#include "picture/template_face_slots.h"
#include "picture/template_folder_scan.h"
#include "picture/template_search.h"

namespace qc {
namespace {

// Turns a name into space-separated syllables, with each run of characters that have no syllable
// kept as one word; units with syllables "a", "b" then plain '1' and 'k' give "a b 1k".
QString PinyinOf(PinyinReader* reader, const QString& name) {
    // With no reader the result is empty, and Load then writes no pinyin field for that row.
    if (!reader) return {};
    const QByteArray utf8 = name.toUtf8();
    QStringList words;
    QString plain;  // characters without a syllable stay together: "1", "ok"
    for (const NameUnit& unit : reader->keyOf({utf8.constData(), std::size_t(utf8.size())})) {
        if (unit.syllable.empty()) {
            plain += QString::fromUcs4(&unit.character, 1);
            continue;
        }
        // A syllable ends the current plain run, so the run lands before it in order;
        // std::exchange also leaves plain empty for the next run.
        if (!plain.isEmpty()) words << std::exchange(plain, QString());
        words << QString::fromStdString(unit.syllable);
    }
    // A plain run at the end of the name has no syllable after it to close it, so it is flushed
    // here.
    if (!plain.isEmpty()) words << plain;
    return words.join(QChar(' '));
}

QJsonObject Rect(int x, int y, int w, int h) {
    return {{"x", x}, {"y", y}, {"w", w}, {"h", h}};
}

// Where "top" and "bottom" captions start, before they shrink to their text: the picture's top
// and bottom fifths.
QJsonObject DefaultPlaces(int width, int height) {
    // max(1, …) keeps a picture under 5 pixels tall from getting zero-high places; height 400
    // gives fifth 80, so top covers y 0 to 80 and bottom starts at y 320.
    const int fifth = std::max(1, height / 5);
    return {{"top", Rect(0, 0, width, fifth)}, {"bottom", Rect(0, height - fifth, width, fifth)}};
}

// Where "faces" go: each slot's ellipse in the template's pixels, turned clockwise by `angle`.
QJsonArray FaceSlotsJson(int index) {
    QJsonArray ellipses;
    for (const FaceSlot& slot : FaceSlotsOf(index))
        ellipses.append(QJsonObject{{"x", slot.centreX},
                                    {"y", slot.centreY},
                                    {"rx", slot.radiusX},
                                    {"ry", slot.radiusY},
                                    {"angle", slot.angle},
                                    {"blackAndWhite", slot.blackAndWhite}});
    return ellipses;
}

}  // namespace

ServedTemplates ServedTemplates::Load(const QString& userFolder) {
    ServedTemplates loaded;
    // Without a reader the names simply get no pinyin; the templates still load.
    auto reader = PinyinReader::Create();
    PinyinReader* pinyin = reader ? reader->get() : nullptr;
    const auto catalog = TemplateCatalog();
    for (std::size_t i = 0; i < catalog.size(); ++i) {
        ServedTemplate t;
        // A built-in's id is its catalog index as decimal text, the tenth being "9", and
        // builtInIndex keeps the same number for its face slots.
        t.id = QString::number(i);
        t.name = QString::fromUtf8(catalog[i].itemText);
        t.width = catalog[i].boxWidth;
        t.height = catalog[i].boxHeight;
        t.builtInIndex = int(i);
        t.picture = ReadTemplatePicture(int(i));
        loaded.m_templates.push_back(std::move(t));
    }
    if (!userFolder.isEmpty()) {
        // The scan takes a cancel flag; this one is never set, so the scan always runs to its end.
        const std::atomic<bool> never{false};
        for (const TemplateFile& file : ScanTemplateFolder(userFolder, never, nullptr)) {
            auto bytes = ReadWholeFile(file.path.toStdString());
            // A failed read is carried on as a failed decode, so both reach the same stderr line
            // and the file is skipped.
            auto decoded = bytes ? DecodePicture(*bytes) : Result<DecodedPicture>(bytes.failure());
            if (!decoded) {
                std::fprintf(stderr, "quipcanvas-cli serve: %s: %s\n",
                             file.path.toLocal8Bit().constData(), decoded.error().c_str());
                continue;
            }
            ServedTemplate t;
            // The "user:" prefix keeps a user file's id apart from the numeric ids of built-ins,
            // even when the file's name is digits.
            t.id = QStringLiteral("user:") + file.name;
            t.name = file.name;
            t.width = decoded->width();
            t.height = decoded->height();
            t.animated = decoded->animation != nullptr;
            t.picture.bytes =
                QByteArray(reinterpret_cast<const char*>(bytes->data()), qsizetype(bytes->size()));
            t.picture.decoded = std::move(decoded.value());
            loaded.m_templates.push_back(std::move(t));
        }
    }
    QJsonArray list;
    // Pinyin and each JSON row are made only after both kinds are in the vector, so built-ins and
    // user templates are treated alike.
    for (ServedTemplate& t : loaded.m_templates) {
        t.pinyin = PinyinOf(pinyin, t.name);
        QJsonObject row{{"id", t.id},
                        {"name", t.name},
                        {"width", t.width},
                        {"height", t.height},
                        {"animated", t.animated},
                        {"places", DefaultPlaces(t.width, t.height)}};
        if (!t.pinyin.isEmpty()) row.insert(QStringLiteral("pinyin"), t.pinyin);
        // User templates have no builtInIndex and so list an empty faces array.
        row.insert(QStringLiteral("faces"),
                   t.builtInIndex ? FaceSlotsJson(*t.builtInIndex) : QJsonArray());
        list.append(row);
    }
    // The compact JSON is built once here; listJson returns this same byte array for every
    // request.
    loaded.m_json = QJsonDocument(QJsonObject{{"templates", list}}).toJson(QJsonDocument::Compact);
    return loaded;
}

// Ids are matched over the whole list before any name, so a name equal to another template's id
// never hides that id; among equal names the first in list order wins, built-ins before user ones.
const ServedTemplate* ServedTemplates::find(const QString& idOrName) const {
    for (const ServedTemplate& t : m_templates)
        if (t.id == idOrName) return &t;
    for (const ServedTemplate& t : m_templates)
        if (t.name == idOrName) return &t;
    return nullptr;
}

}  // namespace qc
