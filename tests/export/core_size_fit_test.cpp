/*
 * Tests FitToSize, which searches encode settings until a clip's encoded size is within a byte
 * limit. It runs against a model clip whose size depends on quality, frame rate and scale. The
 * callback stands in for an encoder. The tests check that the chosen settings stay in range, that
 * the reported size is the callback's own for the chosen trial, and how the search ends when the
 * start already fits, when nothing fits and when the encoder fails.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "export/size_fit.h"

namespace qc {
namespace {

// A clip whose encoded size follows the usual shape: exponential in quality, about
// proportional to the frame rate up to the source's, and to the area.
struct ModelClip {
    double bytesAtDefault;
    double sourceFps;
    double qualitySlope;

    std::int64_t bytes(const EncodeTrial& t) const {
        // An fpsCap of 0 or less means no cap, and a cap above the source rate changes nothing.
        const double fps = t.fpsCap > 0 ? std::min(t.fpsCap, sourceFps) : sourceFps;
        // At quality 80, with no cap and scale 1, the first clip gives 700e3 + 800 = 700800 bytes;
        // the 800 is a fixed part that no setting shrinks.
        return std::int64_t(bytesAtDefault * std::exp(qualitySlope * (t.quality - 80)) *
                            std::pow(fps / sourceFps, 0.85) * std::pow(t.scale, 1.9)) +
               800;
    }
};

TEST(FitToSize, EndsWithinTheLimitInFewEncodes) {
    const std::vector<ModelClip> clips = {
        {700e3, 10, 0.012}, {1.5e6, 25, 0.02}, {3e6, 30, 0.015},  {900e3, 15, 0.01},
        {2.2e6, 12, 0.03},  {5e6, 20, 0.02},   {12e6, 30, 0.015}, {40e6, 24, 0.02},
        {1.1e6, 10, 0.005}, {2.5e6, 30, 0.04},
    };
    for (const std::int64_t limit : {std::int64_t(1) << 20, std::int64_t(2) << 20}) {
        std::vector<int> encodes;
        for (const ModelClip& clip : clips) {
            const auto fit = FitToSize(
                limit, EncodeTrial{},
                [&](const EncodeTrial& t) -> Result<std::int64_t> { return clip.bytes(t); });
            ASSERT_TRUE(fit) << fit.error();
            EXPECT_LE(fit->bytes, limit);
            EXPECT_EQ(fit->bytes, clip.bytes(fit->chosen));
            EXPECT_GE(fit->chosen.quality, 1);
            EXPECT_LE(fit->chosen.quality, 100);
            EXPECT_GT(fit->chosen.scale, 0);
            EXPECT_LE(fit->chosen.scale, 1);
            encodes.push_back(fit->encodes);
        }
        std::sort(encodes.begin(), encodes.end());
        // After sorting the ten counts, index 5 is the upper median, so most clips must fit within
        // three encodes.
        EXPECT_LE(encodes[encodes.size() / 2], 3) << "limit " << limit;
    }
}

TEST(FitToSize, KeepsTheStartWhenItFitsAndSaysWhenNothingCan) {
    int calls = 0;
    auto small = FitToSize(1000, EncodeTrial{}, [&](const EncodeTrial&) -> Result<std::int64_t> {
        ++calls;
        return 900;
    });
    ASSERT_TRUE(small);
    EXPECT_EQ(small->encodes, 1);
    EXPECT_EQ(small->chosen.quality, kDefaultGifQuality);
    EXPECT_EQ(calls, 1);

    // A clip whose size no setting changes: the search gives up with a reason.
    auto stuck = FitToSize(1000, EncodeTrial{},
                           [](const EncodeTrial&) -> Result<std::int64_t> { return 5000; });
    ASSERT_FALSE(stuck);
    // A size that never changes cannot be fitted, and the message names the limit.
    EXPECT_NE(stuck.error().find("1000"), std::string::npos) << stuck.error();

    auto failing = FitToSize(1000, EncodeTrial{}, [](const EncodeTrial&) -> Result<std::int64_t> {
        return Fail("disk full");
    });
    ASSERT_FALSE(failing);
    EXPECT_EQ(failing.error(), "disk full");
    // A limit of 0 bytes is refused.
    EXPECT_FALSE(
        FitToSize(0, EncodeTrial{}, [](const EncodeTrial&) -> Result<std::int64_t> { return 1; }));
}

}  // namespace
}  // namespace qc
