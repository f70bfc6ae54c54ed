#pragma once

#include "base/result.h"

namespace qc {

// The failures only reading a video clip meets (see ErrorKind); the meme's are from 64, the
// export's from 96.
namespace VideoError {
// No video stream in a container we read (MP4, MOV, WebM, Matroska, animated PNG).
inline constexpr ErrorKind NotAClip{128};
// A video stream in a coding we do not decode (only H.264, H.265, VP8, VP9, AV1 and APNG).
inline constexpr ErrorKind UnsupportedCoding{129};
// A frame wider or taller than kMaxClipSide, or no size at all.
inline constexpr ErrorKind FrameTooLarge{130};
// The clip breaks off or is damaged where no frame can be read, or reading it took too long.
inline constexpr ErrorKind ClipDamaged{131};
// Longer than kMaxClipMs and opened without asking for its first minute only.
inline constexpr ErrorKind ClipTooLong{132};
// The video plugin is missing, or left from another build (see OpenClip).
inline constexpr ErrorKind VideoUnavailable{133};
// Writing a clip failed inside the encoder or its muxer (not a disk failure, which has its own).
inline constexpr ErrorKind EncodingFailed{134};
}  // namespace VideoError

// The reason a person reads for one of the kinds above, in UTF-8 Chinese; nullptr for a kind
// the video library does not declare, so the caller's own table answers for those.
const char* VideoFailureText(ErrorKind kind);

}  // namespace qc
