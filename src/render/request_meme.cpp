#include "render/request_meme.h"

#include <QFile>
#include <QGuiApplication>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/control_geometry.h"
#include "base/qimage_view.h"
#include "meme/caption_geometry.h"
#include "meme/font_description.h"
#include "meme/sticker_geometry.h"
#include "meme/zoom_rule.h"
#include "picture/formats/picture_decoder.h"
#include "picture/template_catalog.h"
#include "picture/template_face_slots.h"
#include "render/edge_caption.h"
#include "shell/window_start.h"

namespace qc {
namespace {

// The top of the font size slider's scale: position + points.
constexpr int kSizeSliderSum = 100;

// The caption editor's plain text keeps line breaks as "\n" and a no-break space as a space.
QString AsEditorKeepsIt(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    text.replace(QChar::ParagraphSeparator, QChar('\n'));
    text.replace(QChar::LineSeparator, QChar('\n'));
    text.replace(QChar::Nbsp, QChar(' '));
    return text;
}

std::optional<int> CaptionPoints(const CaptionText& caption) {
    const auto& font = caption.style().font;
    if (!font || font->height == 0) return std::nullopt;
    return HeightToPoints(font->height, ScreenDotsPerInch());
}

// Top and bottom captions given no colour or outline of their own: white letters ringed in
// black, which read on dark and light photos alike.
CaptionLook ClassicLook(CaptionLook look) {
    if (look.colour || look.outline || look.outlineWidth) return look;
    look.colour = QColor(Qt::white);
    look.outline = QColor(Qt::black);
    return look;
}

const char* EdgeOption(CaptionPlace place) {
    return place == CaptionPlace::Top ? "--top" : "--bottom";
}

// The window's meme as it starts, and each change the controls make to it.
class MemeBuilder {
  public:
    MemeBuilder() {
        // The group box around the picture area draws in the application's font.
        m_area = GroupInnerRect(QGuiApplication::font(), kPictureGroup.size())
                     .translated(kPictureGroup.topLeft());
        FontDescription start;
        start.height = kCaptionFont.height;
        start.weight = kCaptionFont.weight;
        start.faceName = QString::fromUtf8(kCaptionFont.face);
        CaptionStyle style;
        style.font = start;
        m_captions.push_back(
            {CaptionText(m_startText, style, kCaptionStart.size()), kCaptionStart.topLeft()});
    }

    void showTemplate(int index, const RenderPicture& picture) {
        const TemplateEntry& entry = TemplateCatalog()[std::size_t(index)];
        assign(picture.bytes, picture.decoded);
        setBox(QSize(entry.boxWidth, entry.boxHeight));
    }

    void showPicture(const RenderPicture& picture) {
        if (picture.sizeOnly) {
            setBox(*picture.sizeOnly);
            return;
        }
        if (picture.decoded.image.isNull()) return;
        assign(picture.bytes, picture.decoded);
        setBox(QSize(picture.decoded.width(), picture.decoded.height()));
    }

    // A crop, turn or mirror of the picture: the box keeps its scale of the picture, so a box
    // showing the picture at its own size shows the result at its own size.
    Result<void> editPicture(const PictureEditRequest& edit) {
        const DecodedPicture& now = m_meme.picture.picture;
        if (now.image.isNull()) return Fail("there is no picture to change");
        const double sx = double(m_box.width()) / now.width();
        const double sy = double(m_box.height()) / now.height();
        auto changed = edit.turn ? TurnPicture(now, *edit.turn)
                                 : CropPicture(now, edit.x, edit.y, edit.width, edit.height);
        QC_TRY(changed);
        const bool swapped =
            edit.turn && (*edit.turn == PictureTurn::Left90 || *edit.turn == PictureTurn::Right90);
        const QSize box = edit.turn ? (swapped ? m_box.transposed() : m_box)
                                    : QSize(std::max(1, int(std::lround(changed->width() * sx))),
                                            std::max(1, int(std::lround(changed->height() * sy))));
        // The file no longer holds what is shown; exports draw the changed frames.
        assign(QByteArray(), std::move(*changed));
        setBox(box);
        return {};
    }

    // One step of 放大+ or 缩小-, around the box's home corner, which therefore stays put.
    void zoom(ZoomDirection direction) {
        const Extent before{m_box.width(), m_box.height()};
        m_meme.zoom = ZoomStep(ScaleForBox(m_meme.zoom, before), direction);
        if (m_meme.zoom.shown == before) return;
        m_box = QSize(ClampExtent(m_meme.zoom.shown.width), ClampExtent(m_meme.zoom.shown.height));
    }

    // 添加文字: a caption like the current one with the start text, where it covers no other.
    void addCaption() {
        const PlacedCaption& current = m_captions[m_current];
        PlacedCaption added{CaptionText(m_startText, current.text.style(), current.text.size()),
                            QPoint()};
        std::vector<QRect> taken;
        for (const PlacedCaption& other : m_captions)
            taken.push_back(CaptionTextPlace(other.text, other.corner));
        const PlacedCaption& last = m_captions.back();
        QRect picture = boxRect() & m_area;
        if (picture.isEmpty()) picture = m_area;
        QPoint place =
            NewCaptionPlace(added.text, taken, CaptionTextPlace(last.text, last.corner), picture);
        added.corner = ClampCaptionPlace(added.text, place, m_area);
        m_captions.push_back(std::move(added));
        m_current = m_captions.size() - 1;
    }

    std::size_t captionCount() const { return m_captions.size(); }
    void makeCurrent(std::size_t index) { m_current = index; }
    PlacedCaption& current() { return m_captions[m_current]; }
    QRect boxRect() const { return {kPictureBoxStart.topLeft(), m_box}; }

    void setText(const std::string& text) {
        current().text.setText(AsEditorKeepsIt(QString::fromStdString(text)));
    }

    // --font changes the face only: the whole font the font button applies, keeping the
    // caption's present size and weight.
    void applyFace(const std::string& face) {
        CaptionText& caption = current().text;
        m_font.name = QString::fromStdString(face);
        // The caption still draws, but a script should hear why it looks plain.
        if (!FaceIsAvailable(*m_font.name))
            std::fprintf(stderr,
                         "quipcanvas-cli render: font '%s' is not installed; the caption is drawn "
                         "with the fallback face\n",
                         face.c_str());
        if (const auto points = CaptionPoints(caption)) m_font.size = *points;
        const auto& font = caption.style().font;
        m_font.bold = font && font->weight >= 700;
        caption.setFont(DescriptionFromCaptionFont(m_font, ScreenDotsPerInch()));
    }

    // The look in the order the controls' handlers apply it, so one caption draws as the window
    // draws it. A caption on an edge of the picture keeps its place: `--box` and `--at` leave it.
    void applyLook(const CaptionLook& o, bool onEdge) {
        PlacedCaption& placed = current();
        CaptionText& caption = placed.text;
        if (o.face) applyFace(*o.face);
        if (o.bold) caption.setFont(WithBold(caption.style().font, *o.bold));
        if (o.points) setPoints(*o.points);
        if (o.colour) caption.setColour(*o.colour);
        if (o.outline || o.outlineWidth || o.shadow) {
            CaptionStyle style = caption.style();
            style.outline = o.outline || o.outlineWidth;
            if (o.outline) style.outlineColour = *o.outline;
            if (o.outlineWidth) style.outlineWidth = *o.outlineWidth;
            style.shadow = o.shadow;
            caption.setStyle(style);
        }
        if (onEdge) return;
        if (o.boxWidth) caption.setSize(QSize(ClampExtent(*o.boxWidth), ClampExtent(*o.boxHeight)));
        if (o.left) placed.corner = QPoint(ClampPlace(*o.left), ClampPlace(*o.top));
    }

    // 放入脸部: the face covers the template's slot, scaled with the box.
    void addFace(const FaceSlot& slot, const RenderPicture& file) {
        const DecodedPicture& shown = m_meme.picture.picture;
        if (shown.image.isNull()) return;
        const double sx = double(m_box.width()) / shown.width();
        const double sy = double(m_box.height()) / shown.height();
        FaceLayer face;
        face.image =
            ImageView(file.decoded.image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        face.centre = QPointF(slot.centreX * sx, slot.centreY * sy);
        face.radiusX = slot.radiusX * sx;
        face.radiusY = slot.radiusY * sy;
        face.angle = slot.angle;
        face.blackAndWhite = slot.blackAndWhite;
        m_faces.push_back(std::move(face));
    }

    // A sticker as 添加贴图 places it, or where the request says.
    void addSticker(const StickerRequest& request, const RenderPicture& file) {
        StickerLayer sticker = StickerOf(file.bytes, file.decoded);
        const QSize own = sticker.image.size();
        sticker.angle = request.angle;
        if (request.left) {
            const int width = request.width.value_or(own.width());
            const int height =
                std::max(1, int(std::lround(double(width) * own.height() / own.width())));
            sticker.rect = QRect(*request.left, *request.top, width, height);
        } else {
            const QPoint home = kPictureBoxStart.topLeft();
            QRect shown = (boxRect() & m_area).translated(-home);
            if (shown.isEmpty()) shown = QRect(QPoint(0, 0), m_box);
            sticker.rect = NewStickerRect(own, shown);
        }
        m_stickers.push_back({request.captionsBefore, std::move(sticker)});
    }

    Meme meme() const {
        Meme meme = m_meme;
        meme.box = m_box;
        meme.background = kButtonFace;
        const QPoint home = kPictureBoxStart.topLeft();
        for (const PlacedCaption& caption : m_captions)
            meme.layers.push_back(CaptionLayer{caption.text.text(),
                                               QRect(caption.corner - home, caption.text.size()),
                                               caption.text.style()});
        meme.current = m_current;
        // Stickers lie above the captions given before them; inserted from the last, so each
        // index still counts captions only.
        for (auto it = m_stickers.rbegin(); it != m_stickers.rend(); ++it) {
            const std::size_t at = std::min(it->first, meme.layers.size());
            meme.layers.insert(meme.layers.begin() + std::ptrdiff_t(at), it->second);
            if (at <= meme.current) ++meme.current;
        }
        // Faces lie on the picture itself, under every caption and sticker.
        meme.layers.insert(meme.layers.begin(), m_faces.begin(), m_faces.end());
        meme.current += m_faces.size();
        return meme;
    }

  private:
    void assign(const QByteArray& bytes, DecodedPicture decoded) {
        m_meme.picture = ShownPicture{bytes, std::move(decoded), {}, {}};
        if (!m_meme.picture.picture.image.isNull()) {
            auto drawable = OpaqueOver(m_meme.picture.picture, kButtonFace.rgb() & 0xFFFFFF);
            if (drawable) m_meme.picture.source = ImageView(*drawable);
        }
        // Another picture zooms from its own size.
        m_meme.zoom = ZoomScale();
    }

    // The box takes its new size and the captions come onto the part of it the area shows.
    void setBox(QSize size) {
        m_box = QSize(ClampExtent(size.width()), ClampExtent(size.height()));
        const QRect shown = boxRect() & m_area;
        for (PlacedCaption& caption : m_captions) {
            const QPoint corner = CaptionCornerOnPicture(caption.text, caption.corner, shown);
            caption.corner = QPoint(ClampPlace(corner.x()), ClampPlace(corner.y()));
        }
    }

    // The size slider's handler: the size already shown stays as it is.
    void setPoints(int points) {
        CaptionText& caption = current().text;
        points = kSizeSliderSum - std::clamp(kSizeSliderSum - points, 0, 32767);
        const int dpi = ScreenDotsPerInch();
        const auto& font = caption.style().font;
        if (font && font->height < 0 && HeightToPoints(font->height, dpi) == points) return;
        caption.setFont(WithSize(font, points, dpi));
    }

    const QString m_startText = QString::fromUtf8(kCaptionStartText);
    QRect m_area;
    QSize m_box = kPictureBoxStart.size();
    Meme m_meme;
    std::vector<PlacedCaption> m_captions;
    std::size_t m_current = 0;
    std::vector<std::pair<std::size_t, StickerLayer>> m_stickers;
    std::vector<FaceLayer> m_faces;
    CaptionFont m_font;
};

}  // namespace

CaptionLook CombinedLook(const CaptionLook& shared, const CaptionLook& own) {
    CaptionLook look = own;
    if (!look.colour) look.colour = shared.colour;
    if (!look.points) look.points = shared.points;
    if (!look.bold) look.bold = shared.bold;
    if (!look.face) look.face = shared.face;
    if (!look.outline) look.outline = shared.outline;
    if (!look.outlineWidth) look.outlineWidth = shared.outlineWidth;
    look.shadow = own.shadow || shared.shadow;
    if (!look.boxWidth) {
        look.boxWidth = shared.boxWidth;
        look.boxHeight = shared.boxHeight;
    }
    if (!look.left) {
        look.left = shared.left;
        look.top = shared.top;
    }
    return look;
}

RenderPicture ReadTemplatePicture(int index) {
    const TemplateEntry& entry = TemplateCatalog()[std::size_t(index)];
    QFile file(QString::fromUtf8(entry.resource));
    RenderPicture picture;
    picture.bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (!picture.bytes.isEmpty()) {
        auto read = DecodePicture(
            std::span(reinterpret_cast<const std::uint8_t*>(picture.bytes.constData()),
                      std::size_t(picture.bytes.size())));
        if (read) picture.decoded = std::move(read.value());
    }
    return picture;
}

Result<Meme> RenderMemeOf(const MemeRequest& o, const RenderPicture* picture,
                          const RenderPicture* templatePicture,
                          const std::vector<RenderPicture>& stickers,
                          const std::vector<RenderPicture>& faces) {
    MemeBuilder b;
    if (o.templateIndex)
        b.showTemplate(*o.templateIndex,
                       templatePicture ? *templatePicture : ReadTemplatePicture(*o.templateIndex));
    if (picture) b.showPicture(*picture);
    for (const PictureEditRequest& edit : o.pictureEdits) {
        auto edited = b.editPicture(edit);
        if (!edited) return Fail((edit.turn ? "--rotate/--flip: " : "--crop: ") + edited.error());
    }
    // Zoomed before any caption is placed, so captions fit the picture as it is finally shown;
    // zooming moves no caption.
    for (int i = 0; i < o.zoomSteps; ++i) b.zoom(ZoomDirection::In);
    for (int i = 0; i > o.zoomSteps; --i) b.zoom(ZoomDirection::Out);
    for (std::size_t i = 0; i < std::min(o.stickers.size(), stickers.size()); ++i)
        b.addSticker(o.stickers[i], stickers[i]);
    if (o.templateIndex) {
        const auto faceSlots = FaceSlotsOf(*o.templateIndex);
        for (std::size_t i = 0; i < std::min(faceSlots.size(), faces.size()); ++i)
            b.addFace(faceSlots[i], faces[i]);
    }
    if (o.captions.empty()) {
        b.applyLook(o.shared, false);
        return b.meme();
    }
    // All are made before any is styled: a new caption copies the look of the current one, which
    // is then still the window's own as it starts.
    while (b.captionCount() < o.captions.size()) b.addCaption();
    for (std::size_t i = 0; i < o.captions.size(); ++i) {
        const CaptionRequest& request = o.captions[i];
        b.makeCurrent(i);
        const bool onEdge = request.place != CaptionPlace::Given;
        const QRect under = b.boxRect();
        if (onEdge) PlaceOnEdge(b.current(), under, request.place);
        b.setText(request.text);
        CaptionLook look = CombinedLook(o.shared, request.own);
        if (onEdge) look = ClassicLook(look);
        b.applyLook(look, onEdge);
        if (!onEdge) continue;
        if (look.points)
            FlushEdgeCaption(b.current(), under, request.place);
        else if (!FitEdgeCaption(b.current(), under, request.place))
            std::fprintf(stderr,
                         "quipcanvas-cli render: %s: the text does not fit the picture's fifth at "
                         "%d pixels, the smallest legible size; only its first lines are drawn\n",
                         EdgeOption(request.place), kLegiblePixels);
    }
    return b.meme();
}

}  // namespace qc
