#pragma once

namespace qc {

// GIF quality runs from 1 (smallest) to 100 (every colour the palette can hold, exactly).
constexpr int kMinGifQuality = 1;
constexpr int kMaxGifQuality = 100;
// Looks like gifski's default on our clips and animated templates, at a smaller size.
constexpr int kDefaultGifQuality = 85;

// How far (RGB distance) a written pixel may be from the frame's own colour at `quality`: a
// pixel that close to what the viewer already shows is left transparent, and the LZW coder may
// take a longer match whose colours stay this close. 0 at the top quality.
double GifErrorBudget(int quality);

}  // namespace qc
