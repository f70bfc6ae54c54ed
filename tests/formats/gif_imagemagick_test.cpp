/*
 * Checks the GIF reader against ImageMagick: each case has `convert` write a GIF, ReadGif decodes
 * it, and a second `convert` run dumps the coalesced frames as raw RGBA for comparison. The first
 * frame is compared by alpha everywhere and by colour only where ImageMagick's pixel is not fully
 * transparent. For cases marked allFrames, the reader's AnimationCanvas is stepped frame by frame,
 * and every pixel must then match exactly.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "external_tools.h"
#include "picture/formats/animation.h"
#include "picture/formats/gif_reader.h"
#include "scratch_dir.h"

namespace qc {
namespace {

namespace fs = std::filesystem;

// Runs the command through popen and gathers all of its standard output; a failed popen gives an
// empty string, which the size assertion after the dump then rejects.
std::string ReadCommandOutput(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[65536];
    // Reads in 64 KiB chunks until fread returns 0, at the end of the output or on an error.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

struct MagickCase {
    const char* name;
    const char* arguments;  // what `convert` is given before the output file
    bool allFrames;         // every frame opaque and kept, so whole animations can be compared
};

// GIFs written by another encoder must decode to the same pixels, first frame and (where the
// frames keep what is under them) every coalesced frame.
TEST(GifAgainstImageMagick, SamePixels) {
    QC_REQUIRE_TOOLS("convert");
    test::ScratchDir dir;
    const MagickCase cases[] = {
        {"still", "-size 37x23 gradient:red-blue -colors 64", false},
        {"interlaced", "-size 50x30 gradient:yellow-navy -swirl 90 -interlace GIF", false},
        {"transparent", "-size 30x20 xc:none -fill red -draw 'circle 15,10 15,3'", false},
        {"large, full code tables", "logo: -colors 256", false},
        {"large interlaced", "rose: -resize 300% -interlace GIF", false},
        {"animated",
         "-delay 7 -size 40x30 gradient:red-blue ( -size 20x10 xc:green -repage +5+6 ) "
         "( -size 7x9 gradient:white-black -repage +30+20 ) -loop 1",
         true},
    };
    for (const MagickCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / "case.gif";
        std::string make = "convert ";
        // Puts a backslash before each parenthesis so the shell passes it to convert as a literal
        // argument instead of taking it as a subshell group.
        for (const char* p = c.arguments; *p; ++p) {
            if (*p == '(' || *p == ')') make += '\\';
            make += *p;
        }
        ASSERT_EQ(std::system((make + " " + file.string()).c_str()), 0);
        auto picture = ReadGif(test::ReadFile(file));
        ASSERT_TRUE(picture.ok()) << picture.error();
        // -coalesce turns every frame into a full-screen image, so frame f starts at byte 4 * f *
        // pixels of the dump.
        const std::string rgba =
            ReadCommandOutput("convert " + file.string() + " -coalesce rgba:-");
        const std::size_t pixels = picture->image.pixelCount();
        ASSERT_GE(rgba.size(), pixels * 4);

        // The dump's byte order is R, G, B, A, while Argb takes alpha first, so p[3] leads.
        auto magick = [&](std::size_t frame, std::size_t i) {
            const auto* p =
                reinterpret_cast<const std::uint8_t*>(rgba.data()) + 4 * (frame * pixels + i);
            return Argb(p[3], p[0], p[1], p[2]);
        };
        const std::uint32_t* ours = picture->image.pixels();
        for (std::size_t i = 0; i < pixels; ++i) {
            const std::uint32_t theirs = magick(0, i);
            // Alpha must agree everywhere, but colour is compared only where ImageMagick's pixel
            // is visible; the colour behind full transparency is left out.
            ASSERT_EQ(ours[i] >> 24, theirs >> 24) << "alpha at " << i;
            if (theirs >> 24) {
                ASSERT_EQ(ours[i], theirs) << "pixel " << i;
            }
        }
        if (!c.allFrames) continue;
        ASSERT_NE(picture->animation, nullptr);
        const std::size_t frames = picture->animation->frames().size();
        // An exact size, not just a lower bound, also proves that both decoders found the same
        // number of frames.
        ASSERT_EQ(rgba.size(), frames * pixels * 4);
        auto canvas = AnimationCanvas::Create(picture->animation, 0);
        ASSERT_TRUE(canvas.ok());
        // The canvas is advanced once before each comparison, so frame f is checked after f + 1
        // advances from the start.
        for (std::size_t f = 0; f < frames; ++f) {
            canvas->advance();
            for (std::size_t i = 0; i < pixels; ++i)
                ASSERT_EQ(canvas->canvas().pixels()[i], magick(f, i)) << "frame " << f << " " << i;
        }
    }
}

}  // namespace
}  // namespace qc
