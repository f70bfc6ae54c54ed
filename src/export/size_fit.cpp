#include "export/size_fit.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace qc {
namespace {

// Below this quality a smaller frame rate costs the look less than more quality would.
constexpr int kFloorQuality = 30;
constexpr double kFirstFpsCap = 15;
constexpr double kLowestFps = 4;
constexpr double kLowestScale = 0.05;
// Aim a little under the limit so that a prediction a few per cent off still fits, and stop
// once a fit is this close to the limit: the next step would gain little look for an encode.
constexpr double kAim = 0.92;
constexpr double kCloseEnough = 0.85;
constexpr int kStepsPerSetting = 6;

struct Point {
    double u = 0;  // the setting on the axis where log(bytes) is about linear in it
    std::int64_t bytes = 0;
};

// One setting the search turns down: quality (linear), frame rate or scale (logarithmic).
struct Axis {
    double lowest = 0;      // in u
    double slopeGuess = 1;  // d log(bytes) / du before two encodes tell
    bool whole = false;     // u must be a whole number (quality)
    std::function<EncodeTrial(double)> trial;
};

class Search {
  public:
    Search(std::int64_t maxBytes, const TrialEncode& encode) : m_max(maxBytes), m_encode(encode) {}

    Result<std::int64_t> run(const EncodeTrial& trial) {
        ++m_encodes;
        auto bytes = m_encode(trial);
        if (!bytes) return bytes;
        if (*bytes <= 0) return Fail("an encode gave no bytes");
        return bytes;
    }

    // Turns one setting down from `fail` (too large) until a trial fits, aiming just under the
    // limit. Returns the fitting point, or nothing when even the lowest setting is too large
    // (then `fail` holds the smallest trial made).
    Result<std::optional<Point>> along(const Axis& axis, Point& fail) {
        std::optional<Point> fit;
        std::optional<Point> earlierFail;
        const double target = std::log(double(m_max) * kAim);
        int sinceFit = 0;
        for (int step = 0; step < kStepsPerSetting; ++step) {
            // One correction upwards once a trial fits: a clip whose size hardly follows the
            // setting would otherwise cost an encode per step of the bracket.
            if (fit && ++sinceFit > 1) break;
            double slope = axis.slopeGuess;
            const Point* other = fit ? &*fit : earlierFail ? &*earlierFail : nullptr;
            if (other && std::abs(fail.u - other->u) > 1e-9) {
                const double measured =
                    (std::log(double(fail.bytes)) - std::log(double(other->bytes))) /
                    (fail.u - other->u);
                // Bytes that did not shrink say the setting does not reach this clip here
                // (a frame rate above the source's): step further than the guess.
                slope = measured > axis.slopeGuess * 0.1 ? measured : axis.slopeGuess * 0.5;
            }
            double u = fail.u - (std::log(double(fail.bytes)) - target) / slope;
            if (axis.whole) u = std::floor(u);
            u = std::max(u, axis.lowest);
            const double below = fail.u - (axis.whole ? 1 : 1e-3);
            u = std::min(u, below);
            if (fit) u = std::max(u, fit->u);
            if (u < axis.lowest - 1e-9 || (fit && u <= fit->u + 1e-9)) break;
            auto bytes = run(axis.trial(u));
            if (!bytes) return bytes.failure();
            const Point p{u, *bytes};
            if (p.bytes <= m_max) {
                if (!fit || p.u > fit->u) fit = p;
                if (double(p.bytes) >= double(m_max) * kCloseEnough) break;
            } else {
                earlierFail = fail;
                fail = p;
                if (!fit && u <= axis.lowest + 1e-9) break;
            }
        }
        return fit;
    }

    int encodes() const { return m_encodes; }

  private:
    std::int64_t m_max;
    const TrialEncode& m_encode;
    int m_encodes = 0;
};

}  // namespace

Result<FitOutcome> FitToSize(std::int64_t maxBytes, const EncodeTrial& start,
                             const TrialEncode& encode) {
    if (maxBytes <= 0) return Fail("the size limit must be at least one byte");
    if (!encode) return Fail("nothing to encode");
    EncodeTrial first = start;
    first.quality = std::clamp(first.quality, kMinGifQuality, kMaxGifQuality);
    if (!(first.scale > 0) || first.scale > 1) first.scale = 1;
    if (!(first.fpsCap >= 0)) first.fpsCap = 0;

    Search search(maxBytes, encode);
    auto done = [&](const EncodeTrial& trial, std::int64_t bytes) {
        return FitOutcome{trial, bytes, search.encodes()};
    };
    auto bytes = search.run(first);
    if (!bytes) return bytes.failure();
    if (*bytes <= maxBytes) return done(first, *bytes);

    // Quality first: it costs the look least.
    Point fail{double(first.quality), *bytes};
    EncodeTrial current = first;
    if (first.quality > kFloorQuality) {
        Axis quality{double(kFloorQuality), 0.015, true, [&](double u) {
                         EncodeTrial t = current;
                         t.quality = int(u);
                         return t;
                     }};
        auto fit = search.along(quality, fail);
        if (!fit) return fit.failure();
        if (*fit) {
            current.quality = int((*fit)->u);
            return done(current, (*fit)->bytes);
        }
        current.quality = int(fail.u);
    }

    // Then fewer frames a second, from a rate most clips exceed.
    const double fromFps = first.fpsCap > 0 ? first.fpsCap : kFirstFpsCap * 1.5;
    if (fromFps > kLowestFps) {
        fail = Point{std::log(fromFps), fail.bytes};
        Axis fps{std::log(kLowestFps), 0.8, false, [&](double u) {
                     EncodeTrial t = current;
                     t.fpsCap = std::exp(u);
                     return t;
                 }};
        auto fit = search.along(fps, fail);
        if (!fit) return fit.failure();
        if (*fit) {
            current.fpsCap = std::exp((*fit)->u);
            return done(current, (*fit)->bytes);
        }
        current.fpsCap = std::exp(fail.u);
    }

    // Last, a smaller picture.
    fail = Point{std::log(first.scale), fail.bytes};
    Axis scale{std::log(kLowestScale), 1.8, false, [&](double u) {
                   EncodeTrial t = current;
                   t.scale = std::exp(u);
                   return t;
               }};
    auto fit = search.along(scale, fail);
    if (!fit) return fit.failure();
    if (*fit) {
        current.scale = std::exp((*fit)->u);
        return done(current, (*fit)->bytes);
    }
    return Fail("cannot fit within " + std::to_string(maxBytes) +
                " bytes: the smallest try (quality " + std::to_string(current.quality) + ", " +
                std::to_string(int(std::lround(current.fpsCap))) + " fps, scale " +
                std::to_string(std::exp(fail.u)).substr(0, 4) + ") took " +
                std::to_string(fail.bytes) + " bytes");
}

}  // namespace qc
