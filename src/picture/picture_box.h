#pragma once

#include <QByteArray>
#include <QImage>
#include <QWidget>
#include <memory>

#include "meme/meme.h"
#include "meme/zoom_rule.h"
#include "picture/formats/decoded_picture.h"

namespace qc {

class AnimationPlayer;

// The Chinese notice for an animation of which only the first frames could be kept for playing
// ("how many of how many"); empty when every frame plays.
QString CutAnimationNotice(const DecodedPicture& picture);

// The picture box: shows one picture stretched to exactly the box's size over the button-face
// colour. The picture is always scaled from the decoded original, so repeated zooms lose nothing.
class PictureBox : public QWidget {
    Q_OBJECT
  public:
    explicit PictureBox(QWidget* parent = nullptr);
    ~PictureBox() override;

    // Replaces the picture with the bytes of an image file (empty: no picture). Stops a
    // playing GIF first. Bytes that do not decode leave the box without a picture.
    void assignPicture(const QByteArray& bytes);
    // Like assignPicture with bytes already decoded, for callers that probed them first.
    void assignDecoded(const QByteArray& bytes, DecodedPicture picture);

    // The file the picture came from, unchanged (empty for a bare pasted bitmap): what saving the
    // picture as a template writes, and what an undo puts back without decoding again.
    const QByteArray& pictureBytes() const { return m_bytes; }
    bool hasPicture() const { return !m_source.isNull(); }
    // Whether an animated GIF is playing (it starts at the box's first paint).
    bool isAnimating() const;
    const DecodedPicture& decodedPicture() const { return m_picture; }

    // The picture as it stands, and one kept earlier put back as it was (a GIF plays again from
    // its first frame); neither reads nor decodes anything.
    ShownPicture shownPicture() const { return {m_bytes, m_picture, m_source, {}}; }
    void showPicture(const ShownPicture& shown);

    // Geometry writes, clamped: left/top to −32627..32627, width/height to 0..32627.
    void setBoxLeft(int left);
    void setBoxTop(int top);
    void setBoxWidth(int width);
    void setBoxHeight(int height);

    QColor backgroundColour() const;

    // The animation frame on show at the picture's own size; null when no animation plays.
    QImage currentFrame() const;

    // What the last zoom step worked from, so the next one keeps the picture's proportions;
    // undo puts it back with the box's size.
    const ZoomScale& zoomScale() const { return m_zoom; }
    void setZoomScale(const ZoomScale& scale) { m_zoom = scale; }

    // Draws the part `exposed` of the whole box (in box coordinates), as the box paints itself.
    // The export draws through here too, so it holds the box at its full size even where the
    // window shows only part of it.
    void paintPicture(QPainter& painter, const QRect& exposed);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void clearPicture();
    // The box's tooltip tells when the animation plays only its first frames, and pops up once
    // as the picture arrives, so a shortened animation is never presented as whole.
    void showCutNotice();
    void startPlayerIfNeeded();
    const QImage& scaledPicture();

    QByteArray m_bytes;
    DecodedPicture m_picture;
    QImage m_source;  // what is drawn: opaque, alpha already blended over the background
    QImage m_scaled;  // m_source at the box's current size, when that size is cached
    std::unique_ptr<AnimationPlayer> m_player;
    ZoomScale m_zoom;
};

}  // namespace qc
