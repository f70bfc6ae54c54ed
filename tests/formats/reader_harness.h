#pragma once

// One harness for every reader's refusal and damage tests: a table of files each reader must
// refuse, and sweeps of cut and bit-flipped copies of good files.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "picture/formats/picture_formats.h"

namespace qc::test {

using Bytes = std::vector<std::uint8_t>;

// A file a reader must refuse, and words its error must hold ("" when any error will do).
struct BadCase {
    std::string name;
    Bytes file;
    std::string reason = "";
};

// A row of ReaderRefuses: a bad file and the reader it is given to.
struct Refusal {
    PictureReadFunction read;
    BadCase bad;
    friend void PrintTo(const Refusal& r, std::ostream* os) { *os << r.bad.name; }
};

class ReaderRefuses : public ::testing::TestWithParam<Refusal> {};

std::vector<Refusal> RefusalsOf(PictureReadFunction read, const std::vector<BadCase>& cases);

// The case's name with everything but letters and digits dropped, as GoogleTest wants it.
std::string RefusalName(const ::testing::TestParamInfo<Refusal>& info);

// What every reader must give for a damaged file: a real picture whose every frame plays, or an
// error that says something. Reads outside the file are the ASan build's to catch.
void ExpectPictureOrError(const Result<DecodedPicture>& result);

// Reads copies of `file` cut to every length below its size, `step` apart. Each copy is exactly
// that long, so a read past its end is a heap overflow ASan reports.
void SweepCuts(const Bytes& file, PictureReadFunction read, std::size_t step = 1);

// Reads `file` with each of `bits` flipped in every byte, one flip at a time.
void SweepBitFlips(const Bytes& file, PictureReadFunction read, std::initializer_list<int> bits);

// Every cut, then bits 0, 3 and 7 of every byte flipped.
void DamageSweep(const Bytes& file, PictureReadFunction read);

// Rounds of one to four random bit flips at or after `flipsFrom`; with `cutsFrom` above 0,
// every third round also cuts the file to a random length of at least that many bytes.
struct RandomDamage {
    std::size_t flipsFrom = 0;
    std::size_t cutsFrom = 0;
    int rounds = 300;
};

// Checks a format makes beyond ExpectPictureOrError on what a damaged file still gives.
using PictureCheck = std::function<void(const DecodedPicture&)>;

void SweepRandomDamage(const Bytes& file, PictureReadFunction read, std::mt19937& random,
                       const RandomDamage& damage, const PictureCheck& check = {});

// Every cut of `file` to a length in [from, to) is refused.
void ExpectCutsRefused(const Bytes& file, PictureReadFunction read, std::size_t from,
                       std::size_t to);

}  // namespace qc::test

// The refusal table of one format, its tests named Format/ReaderRefuses.…; used inside
// namespace qc::test.
#define QC_READER_REFUSES(Format, read, cases)                                         \
    INSTANTIATE_TEST_SUITE_P(Format, ReaderRefuses,                                    \
                             ::testing::ValuesIn(::qc::test::RefusalsOf(read, cases)), \
                             ::qc::test::RefusalName)
