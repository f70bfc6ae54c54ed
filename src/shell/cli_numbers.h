#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace qc {

// The whole of `text` as a decimal int: no sign but '-', no spaces, nothing after it.
inline std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end) return std::nullopt;
    return value;
}

// The whole of `text` as a finite decimal number ("1.5", "2", no exponent games needed).
inline std::optional<double> DecimalNumber(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (text.empty() || error != std::errc() || at != end || !(value == value) || value > 1e12 ||
        value < -1e12)
        return std::nullopt;
    return value;
}

}  // namespace qc
