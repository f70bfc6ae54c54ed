#pragma once

#include "base/result.h"

namespace qc {

// The failures only an export meets (see ErrorKind).
namespace ExportError {
inline constexpr ErrorKind EncodingFailed{96};
inline constexpr ErrorKind NoClipboard{97};
inline constexpr ErrorKind Cancelled{98};
inline constexpr ErrorKind AnimationCut{99};
inline constexpr ErrorKind NoPicture{100};
}  // namespace ExportError

}  // namespace qc
