/*
 * Implements the shared reader harness: the parameterised ReaderRefuses test, helpers that turn a
 * format's BadCase list into named rows, and sweeps that feed cut, bit-flipped or randomly damaged
 * copies of a good file to a reader. Each sweep passes every result to ExpectPictureOrError and
 * stops at the first fatal failure, adding a note of which cut, flip or round caused it.
 */
#include "reader_harness.h"

#include <cctype>

#include "picture/formats/animation.h"

namespace qc::test {

TEST_P(ReaderRefuses, GivesNoPictureForTheRightReason) {
    const Refusal& r = GetParam();
    auto picture = r.read(r.bad.file);
    ASSERT_FALSE(picture);
    // An empty reason is found at position 0, so any error text passes.
    EXPECT_NE(picture.error().find(r.bad.reason), std::string::npos) << picture.error();
}

std::vector<Refusal> RefusalsOf(PictureReadFunction read, const std::vector<BadCase>& cases) {
    std::vector<Refusal> refusals;
    for (const BadCase& c : cases) refusals.push_back({read, c});
    return refusals;
}

// Keeps only letters and digits, so "Huge canvas!" becomes "Hugecanvas".
std::string RefusalName(const ::testing::TestParamInfo<Refusal>& info) {
    std::string name;
    for (char c : info.param.bad.name)
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
}

void ExpectPictureOrError(const Result<DecodedPicture>& result) {
    if (!result) {
        ASSERT_FALSE(result.error().empty());
        return;
    }
    // A damaged size field may give another size; it must be a real one.
    ASSERT_GT(result->width(), 0);
    ASSERT_GT(result->height(), 0);
    ASSERT_FALSE(result->image.isNull());
    if (!result->animation) return;
    // Plays an animation through twice over a grey background, so every frame is composed and the
    // wrap from last frame to first runs once.
    auto canvas = AnimationCanvas::Create(result->animation, 0x808080);
    ASSERT_TRUE(canvas.ok());
    for (std::size_t k = 0; k < 2 * result->animation->frames().size(); ++k) canvas->advance();
}

void SweepCuts(const Bytes& file, PictureReadFunction read, std::size_t step) {
    // Lengths go from 0 up to size − 1 in `step` strides; the whole file is never read here.
    for (std::size_t n = 0; n < file.size(); n += step) {
        const Bytes shorter(file.begin(), file.begin() + std::ptrdiff_t(n));
        ExpectPictureOrError(read(shorter));
        // A fatal assertion in ExpectPictureOrError only returns from that helper, so the failure
        // is checked here to stop the sweep and name the cut.
        if (::testing::Test::HasFatalFailure()) {
            ADD_FAILURE() << "cut at " << n;
            return;
        }
    }
}

void SweepBitFlips(const Bytes& file, PictureReadFunction read, std::initializer_list<int> bits) {
    Bytes flipped = file;
    for (std::size_t i = 0; i < flipped.size(); ++i) {
        for (int bit : bits) {
            // Flips one bit, reads, then flips it back below, so each read sees exactly one
            // changed bit.
            flipped[i] ^= std::uint8_t(1 << bit);
            ExpectPictureOrError(read(flipped));
            if (::testing::Test::HasFatalFailure()) {
                ADD_FAILURE() << "bit " << bit << " of byte " << i << " flipped";
                return;
            }
            flipped[i] ^= std::uint8_t(1 << bit);
        }
    }
}

void DamageSweep(const Bytes& file, PictureReadFunction read) {
    SweepCuts(file, read);
    // Cuts at every length, then bits 0, 3 and 7 flipped in every byte.
    SweepBitFlips(file, read, {0, 3, 7});
}

void SweepRandomDamage(const Bytes& file, PictureReadFunction read, std::mt19937& random,
                       const RandomDamage& damage, const PictureCheck& check) {
    for (int round = 0; round < damage.rounds; ++round) {
        Bytes damaged = file;
        // One to four flips per round.
        const int flips = 1 + int(random() % 4);
        for (int i = 0; i < flips; ++i)
            damaged[damage.flipsFrom + random() % (damaged.size() - damage.flipsFrom)] ^=
                std::uint8_t(1u << (random() % 8));
        // Cuts happen on rounds 0, 3, 6 and so on, to a length in [cutsFrom, size).
        if (damage.cutsFrom > 0 && round % 3 == 0)
            damaged.resize(damage.cutsFrom + random() % (damaged.size() - damage.cutsFrom));
        auto picture = read(damaged);
        ExpectPictureOrError(picture);
        // The format's own check runs only on a picture that decoded.
        if (picture && check) check(*picture);
        if (::testing::Test::HasFatalFailure()) {
            ADD_FAILURE() << "round " << round;
            return;
        }
    }
}

void ExpectCutsRefused(const Bytes& file, PictureReadFunction read, std::size_t from,
                       std::size_t to) {
    // Cuts run over lengths from `from` up to `to` − 1; EXPECT rather than ASSERT lets every
    // length be tried and reported.
    for (std::size_t n = from; n < to; ++n) {
        const Bytes cut(file.begin(), file.begin() + std::ptrdiff_t(n));
        EXPECT_FALSE(read(cut)) << "cut at " << n;
    }
}

}  // namespace qc::test
