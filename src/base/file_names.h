#pragma once

#include <string_view>

namespace qc {

// Whether `name` is a non-empty stem followed by `extension` (given in lower case, with its
// dot), in any case: "meme.PNG" is a PNG name as much as "meme.png".
constexpr bool HasExtension(std::string_view name, std::string_view extension) {
    if (name.size() <= extension.size()) return false;
    const std::string_view tail = name.substr(name.size() - extension.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const char c = tail[i];
        if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != extension[i]) return false;
    }
    return true;
}

}  // namespace qc
