#include "picture/picture_file_types.h"

#include <algorithm>
#include <cctype>

namespace qc {
namespace {

// Animated formats first, so a moving picture keeps moving; then the originals a phone or a
// browser holds; lossless before lossy; the rare ones last.
constexpr PictureFileType kTypes[] = {
    {"image/gif", "gif"},
    {"image/webp", "webp"},
    {"image/avif", "avif"},
    {"image/heic image/heif", "heic heif"},
    {"image/png", "png"},
    {"image/jpeg image/jpg image/pjpeg", "jpg jpeg jpe jfif"},
    {"image/bmp image/x-bmp image/x-ms-bmp", "bmp dib"},
    {"image/vnd.microsoft.icon image/x-icon", "ico"},
    {"image/x-win-bitmap", "cur"},
    {"image/x-pcx image/vnd.zbrush.pcx", "pcx"},
};

std::vector<std::string_view> Words(std::string_view list) {
    std::vector<std::string_view> words;
    while (!list.empty()) {
        const std::size_t end = std::min(list.find(' '), list.size());
        if (end > 0) words.push_back(list.substr(0, end));
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return words;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::span<const PictureFileType> PictureFileTypes() {
    return kTypes;
}

std::vector<std::string> PictureMimeTypesByPreference(std::span<const std::string> offered) {
    std::vector<std::string> chosen;
    for (const PictureFileType& type : kTypes)
        for (std::string_view mime : Words(type.mimeTypes))
            for (const std::string& form : offered)
                // MIME types are case-insensitive; the offer's own spelling is what it answers to.
                if (SameIgnoringCase(form, mime) &&
                    std::find(chosen.begin(), chosen.end(), form) == chosen.end())
                    chosen.push_back(form);
    return chosen;
}

std::string PictureFilePatterns() {
    std::string patterns;
    for (const PictureFileType& type : kTypes) {
        for (std::string_view ending : Words(type.extensions)) {
            std::string upper(ending);
            for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
            // Cameras write .JPG; some file dialogs match case exactly.
            for (const std::string& form : {std::string(ending), upper}) {
                if (!patterns.empty()) patterns += ' ';
                patterns += "*." + form;
            }
        }
    }
    return patterns;
}

}  // namespace qc
