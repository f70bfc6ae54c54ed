#include "meme/caption_geometry.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "meme/caption_text.h"

namespace qc {
namespace {

// How much of an empty caption's box a drag keeps over the area: enough to pick it up again.
constexpr int kKeptOver = 16;

// Room left between a new caption's text and the others', so they read as separate captions.
constexpr int kTextGap = 4;

// The text's own rectangle in the caption's coordinates, or the whole box when none shows.
QRect TextInCaption(const CaptionText& caption) {
    const QRect text = caption.textRect();
    return text.isEmpty() ? QRect(QPoint(0, 0), caption.size()) : text;
}

// How far a new caption that finds no free place steps down and right of the last one: enough
// to see that there are two.
constexpr int kFallbackStep = 24;

// The coordinate of the caption's corner nearest `wanted` that keeps [offset, offset + extent)
// of the caption overlapping [start, start + length) by at least `kept` (or all of either, when
// smaller).
int ClampAxis(int wanted, int offset, int extent, int start, int length, int kept) {
    kept = std::max(1, std::min({kept, extent, length}));
    const int low = start + kept - offset - extent;
    const int high = start + length - kept - offset;
    return low > high ? wanted : std::clamp(wanted, low, high);
}

// A start coordinate centred on [start, start + length), or `start` when `extent` is longer:
// text reads from its beginning.
int CentredStart(int start, int length, int extent) {
    return extent > length ? start : start + (length - extent) / 2;
}

// The place of `size` on `picture` nearest its centre that meets none of `kept`.
std::optional<QRect> NearestFreePlace(QSize size, const QRect& picture,
                                      const std::vector<QRect>& kept) {
    // A free place slid left and up until it meets the picture's edge or another text is still
    // free, so these lines hold one if any exists; the centre and the far edges are added so the
    // nearest of them lies close to where the user looks.
    const QPoint centred(picture.left() + (picture.width() - size.width()) / 2,
                         picture.top() + (picture.height() - size.height()) / 2);
    std::vector<int> xs{centred.x(), picture.left(), picture.right() + 1 - size.width()};
    std::vector<int> ys{centred.y(), picture.top(), picture.bottom() + 1 - size.height()};
    for (const QRect& other : kept) {
        xs.insert(xs.end(), {other.right() + 1, other.left() - size.width()});
        ys.insert(ys.end(), {other.bottom() + 1, other.top() - size.height()});
    }
    std::optional<QRect> best;
    std::int64_t bestDistance = 0;
    for (const int x : xs) {
        for (const int y : ys) {
            const QRect place(QPoint(x, y), size);
            if (!picture.contains(place)) continue;
            const std::int64_t dx = x - centred.x();
            const std::int64_t dy = y - centred.y();
            const std::int64_t distance = dx * dx + dy * dy;
            if (best && distance >= bestDistance) continue;
            if (std::any_of(kept.begin(), kept.end(),
                            [&](const QRect& other) { return other.intersects(place); }))
                continue;
            best = place;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

QRect CaptionTextPlace(const CaptionText& caption, QPoint corner) {
    return TextInCaption(caption).translated(corner);
}

QPoint CaptionCornerOnPicture(const CaptionText& caption, QPoint corner, const QRect& picture) {
    if (picture.isEmpty() || CaptionTextPlace(caption, corner).intersects(picture)) return corner;
    const QRect text = TextInCaption(caption);
    return {CentredStart(picture.left(), picture.width(), text.width()) - text.left(),
            CentredStart(picture.top(), picture.height(), text.height()) - text.top()};
}

QPoint ClampCaptionPlace(const CaptionText& caption, QPoint wanted, const QRect& area) {
    if (area.isEmpty()) return wanted;
    std::vector<QRect> lines = caption.textLineRects();
    QSize kept = caption.characterSize();
    if (lines.empty()) {
        lines = {QRect(QPoint(0, 0), caption.size())};
        kept = {kKeptOver, kKeptOver};
    }
    // Some whole line must keep a character over the area; the nearest such place wins, so a
    // drag slides along the edge instead of jumping between lines.
    QPoint best = wanted;
    std::int64_t bestDistance = -1;
    for (const QRect& line : lines) {
        const QPoint place(ClampAxis(wanted.x(), line.left(), line.width(), area.left(),
                                     area.width(), kept.width()),
                           ClampAxis(wanted.y(), line.top(), line.height(), area.top(),
                                     area.height(), kept.height()));
        // In 64 bits: a wanted place may lie anywhere in the 32-bit range.
        const std::int64_t distance = std::abs(std::int64_t(place.x()) - wanted.x()) +
                                      std::abs(std::int64_t(place.y()) - wanted.y());
        if (bestDistance < 0 || distance < bestDistance) {
            best = place;
            bestDistance = distance;
        }
    }
    return best;
}

QRect CaptionHomeOn(const QRect& home, const QRect& picture) {
    if (picture.isEmpty() || picture.contains(home)) return home;
    const QSize size = home.size().boundedTo(picture.size());
    return {picture.left() + (picture.width() - size.width()) / 2,
            picture.top() + (picture.height() - size.height()) / 2, size.width(), size.height()};
}

std::optional<QRect> FreeTextPlace(QSize size, const QRect& picture,
                                   const std::vector<QRect>& taken) {
    if (size.isEmpty() || size.width() > picture.width() || size.height() > picture.height())
        return std::nullopt;
    // A little room between texts first, so they read as separate captions; a tight fit before
    // none at all.
    for (const int gap : {kTextGap, 0}) {
        std::vector<QRect> kept;
        for (const QRect& other : taken)
            if (!other.isEmpty()) kept.push_back(other.adjusted(-gap, -gap, gap, gap));
        if (auto place = NearestFreePlace(size, picture, kept)) return place;
    }
    return std::nullopt;
}

QPoint NewCaptionPlace(const CaptionText& caption, const std::vector<QRect>& taken,
                       const QRect& lastTextPlace, const QRect& picture) {
    const QRect text =
        caption.textRect().isEmpty() ? QRect(QPoint(0, 0), caption.size()) : caption.textRect();
    if (const auto free = FreeTextPlace(text.size(), picture, taken))
        return free->topLeft() - text.topLeft();
    QPoint at = lastTextPlace.topLeft() + QPoint(kFallbackStep, kFallbackStep);
    if (!picture.isEmpty() &&
        (at.x() > picture.right() - kFallbackStep || at.y() > picture.bottom() - kFallbackStep))
        at = picture.topLeft();
    return at - text.topLeft();
}

}  // namespace qc
