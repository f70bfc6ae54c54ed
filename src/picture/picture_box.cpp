/*
 * Holds one picture as its file bytes, its decoded form, an opaque copy blended over the button
 * colour and a stretched copy cached at the box's size. assignPicture decodes and hands on to
 * assignDecoded, while showPicture restores a kept picture without decoding; each of the three
 * starts with clearPicture, which stops any playing animation. An animation's player is created at
 * the first paint after a picture arrives. paintEvent and the export both draw through
 * paintPicture.
 */
#include "picture/picture_box.h"

#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

#include "base/control_geometry.h"
#include "base/qimage_view.h"
#include "meme/render_meme.h"
#include "picture/animation_player.h"
#include "picture/formats/animation.h"
#include "picture/formats/picture_decoder.h"

namespace qc {
PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    // Tells Qt that the paint event covers the exposed area itself, so Qt does not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PictureBox::~PictureBox() = default;

QColor PictureBox::backgroundColour() const {
    return palette().color(QPalette::Button);
}

bool PictureBox::isAnimating() const {
    return m_player && m_player->isPlaying();
}

void PictureBox::clearPicture() {
    // Stop first: no frame of the old picture may be drawn after this.
    if (m_player) m_player->stop();
    m_player.reset();
    m_picture = DecodedPicture();
    m_source = QImage();
    m_scaled = QImage();
    // Another picture zooms from its own size, even where the box happens to keep its size.
    m_zoom = ZoomScale();
}

void PictureBox::assignPicture(const QByteArray& bytes) {
    // Frees the old decoded picture and its images before the new bytes are decoded.
    clearPicture();
    DecodedPicture picture;
    if (!bytes.isEmpty()) {
        auto decoded = DecodePicture(std::span(
            reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
        // A failed decode leaves `picture` empty: the box then shows nothing, though assignDecoded
        // still keeps the bytes.
        if (decoded) picture = std::move(decoded.value());
    }
    assignDecoded(bytes, std::move(picture));
}

void PictureBox::assignDecoded(const QByteArray& bytes, DecodedPicture picture) {
    clearPicture();
    m_bytes = bytes;
    m_picture = std::move(picture);
    if (!m_picture.image.isNull()) {
        // rgb() carries an alpha byte (0xFFRRGGBB); the mask keeps only 0x00RRGGBB. If blending
        // fails, m_source stays null and hasPicture is false.
        auto drawable = OpaqueOver(m_picture, backgroundColour().rgb() & 0xFFFFFF);
        if (drawable) m_source = ImageView(*drawable);
    }
    showCutNotice();
    update();
}

void PictureBox::showPicture(const ShownPicture& shown) {
    clearPicture();
    m_bytes = shown.bytes;
    m_picture = shown.picture;
    m_source = shown.source;
    showCutNotice();
    update();
}

QString CutAnimationNotice(const DecodedPicture& picture) {
    // A still picture counts as one kept frame, so 300 frames in the file with 120 kept gives a
    // notice, while 120 of 120 gives none.
    const std::size_t kept = picture.animation ? picture.animation->frames().size() : 1;
    if (picture.framesInFile <= kept) return QString();
    return QStringLiteral("动画太大,只播放前 %1 帧(共 %2 帧)").arg(kept).arg(picture.framesInFile);
}

void PictureBox::showCutNotice() {
    const QString notice = CutAnimationNotice(m_picture);
    setToolTip(notice);
    // The tooltip stays set for hovering; the popup appears only while the box is visible.
    if (!notice.isEmpty() && isVisible())
        QToolTip::showText(mapToGlobal(rect().center()), notice, this);
}

void PictureBox::setBoxLeft(int left) {
    move(ClampPlace(left), y());
}
void PictureBox::setBoxTop(int top) {
    move(x(), ClampPlace(top));
}
void PictureBox::setBoxWidth(int width) {
    resize(ClampExtent(width), height());
}
void PictureBox::setBoxHeight(int height) {
    resize(width(), ClampExtent(height));
}

void PictureBox::startPlayerIfNeeded() {
    // Once per picture: clearPicture resets m_player, so the next animation gets its own player.
    if (m_player || !m_picture.animation) return;
    m_player = std::make_unique<AnimationPlayer>(m_picture.animation, backgroundColour().rgb());
    connect(m_player.get(), &AnimationPlayer::frameChanged, this, [this] { update(); });
    // When start fails, the player is dropped and a later paint tries again.
    if (!m_player->start()) m_player.reset();
}

const QImage& PictureBox::scaledPicture() {
    // The picture is stretched again only when the box size differs from the cached copy's;
    // clearPicture empties the cache, so a new picture is always stretched afresh.
    if (m_scaled.size() != size()) m_scaled = StretchedToBox(m_source, size());
    return m_scaled;
}

QImage PictureBox::currentFrame() const {
    return m_player ? m_player->currentFrame() : QImage();
}

void PictureBox::paintEvent(QPaintEvent* event) {
    startPlayerIfNeeded();
    QPainter painter(this);
    paintPicture(painter, event->rect());
}

void PictureBox::paintPicture(QPainter& painter, const QRect& exposed) {
    // The export draws the picture the same way (RenderMeme); only the stretched copy is kept
    // here, so that a repaint does not stretch it again.
    const QImage& picture = m_player ? m_player->currentFrame() : m_source;
    QImage stretched;
    // When the size is not to be cached, or nothing is shown, the cache is dropped and `stretched`
    // stays null.
    if (!KeepsStretchedCopy(size()) || picture.isNull())
        m_scaled = QImage();
    else
        stretched = m_player ? m_player->scaledFrame(size()) : scaledPicture();
    PaintBoxPicture(painter, picture, stretched, size(), backgroundColour(), exposed);
}

}  // namespace qc
