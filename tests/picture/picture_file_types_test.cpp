#include <gtest/gtest.h>

#include "picture/picture_file_types.h"

namespace qc {
namespace {

TEST(PictureFileTypes, OfferedFormsAreTriedRichestFirst) {
    struct Case {
        std::vector<std::string> offered, expected;
    };
    const Case cases[] = {
        // A browser offering the original and a re-encoding: the animation wins.
        {{"text/html", "image/png", "image/gif"}, {"image/gif", "image/png"}},
        {{"image/bmp", "image/jpeg", "image/png", "image/webp"},
         {"image/webp", "image/png", "image/jpeg", "image/bmp"}},
        {{"image/heif", "image/png"}, {"image/heif", "image/png"}},
        // The offer's own spelling is kept, whatever its case.
        {{"Image/PNG"}, {"Image/PNG"}},
        // Files and bare bitmaps are not encoded bytes; nor is anything we cannot read.
        {{"text/uri-list", "application/x-qt-image", "image/tiff", "image/svg+xml"}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(PictureMimeTypesByPreference(c.offered), c.expected);
}

TEST(PictureFileTypes, EveryFormatHasMimeTypesOrEndingsAndTheFilterNamesBothCases) {
    for (const PictureFileType& type : PictureFileTypes()) EXPECT_FALSE(type.extensions.empty());
    const std::string patterns = PictureFilePatterns();
    for (const char* pattern : {"*.jpg ", "*.JPG ", "*.webp ", "*.heic ", "*.avif ", "*.gif ",
                                "*.png ", "*.bmp ", "*.ico ", "*.cur ", "*.pcx "})
        EXPECT_NE(patterns.find(pattern), std::string::npos) << pattern;
}

}  // namespace
}  // namespace qc
