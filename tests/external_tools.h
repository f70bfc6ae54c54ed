#pragma once

// One answer for every test that calls a program of another package: either the tool is there
// (scripts/install-deps.sh brings it) or the test skips saying which package is missing.

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

namespace qc::test {

// The Debian package that brings a tool the tests call.
inline std::string_view PackageOfTool(std::string_view tool) {
    if (tool == "convert" || tool == "identify" || tool == "compare" || tool == "import")
        return "imagemagick";
    if (tool == "bmptopnm" || tool == "pcxtoppm" || tool == "ppmtopcx") return "netpbm";
    if (tool == "cwebp" || tool == "dwebp" || tool == "img2webp" || tool == "webpmux")
        return "webp";
    if (tool == "heif-enc" || tool == "heif-convert") return "libheif-examples";
    if (tool == "exiftool") return "libimage-exiftool-perl";
    return tool;
}

// Empty when every tool is on PATH; otherwise a skip reason naming the first missing one.
inline std::string MissingTools(std::initializer_list<std::string_view> tools) {
    for (std::string_view tool : tools) {
        const std::string probe = "command -v '" + std::string(tool) + "' >/dev/null 2>&1";
        if (std::system(probe.c_str()) != 0)
            return std::string(tool) + " is not installed (Debian package " +
                   std::string(PackageOfTool(tool)) + ", see scripts/install-deps.sh)";
    }
    return {};
}

}  // namespace qc::test

// Skips the current test unless every tool named is installed.
#define QC_REQUIRE_TOOLS(...)                                                                      \
    do {                                                                                           \
        if (const std::string missing = ::qc::test::MissingTools({__VA_ARGS__}); !missing.empty()) \
            GTEST_SKIP() << missing;                                                               \
    } while (false)
