#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qc {

// One picture format as other programs name it: the MIME types a clipboard or a drag offers its
// bytes under, and the endings of its file names, each list separated by spaces.
struct PictureFileType {
    std::string_view mimeTypes;
    std::string_view extensions;
};

// Every format our readers take, richest first: a paste or a drop of picture data tries the
// forms it offers in this order.
std::span<const PictureFileType> PictureFileTypes();

// The picture MIME types among `offered`, in the order they are to be tried.
std::vector<std::string> PictureMimeTypesByPreference(std::span<const std::string> offered);

// "*.gif *.GIF *.webp …": every ending in both cases, for a file dialog's filter.
std::string PictureFilePatterns();

}  // namespace qc
