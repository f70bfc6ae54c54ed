#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace bench {

using Bytes = std::vector<std::uint8_t>;

// This thread's CPU time in milliseconds, page faults included: on a shared machine the time
// spent waiting for a core is the noise, not the figure.
double ThreadCpuMs();

// The fastest of `rounds` runs after a warm-up run; on a shared machine the minimum is the
// figure least disturbed by other work.
double FastestMs(int rounds, const std::function<void()>& work);

// Runs `a` and `b` alternately so both see the same machine load; gives their fastest times.
std::pair<double, double> Compare(int rounds, const std::function<void()>& a,
                                  const std::function<void()>& b);

// A photo-like picture of 3 (RGB) or 4 (RGBA) channels: smooth colour fields with some noise,
// so the files are of ordinary size and every decoder stage does real work.
std::vector<std::uint8_t> PhotoPixels(int width, int height, int channels);

// The RGB pixels as a quality-88 JPEG file, baseline or progressive.
Bytes EncodeJpeg(const std::vector<std::uint8_t>& rgb, int width, int height, bool progressive);

}  // namespace bench
