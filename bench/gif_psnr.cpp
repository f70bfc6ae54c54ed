// Mean PSNR over the frames of two raw RGB streams (as `convert X -coalesce rgb:-` writes
// them), for comparing an animation with its true-colour composite.
//   gif_psnr A.rgb B.rgb WIDTH HEIGHT
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: gif_psnr A.rgb B.rgb WIDTH HEIGHT\n");
        return 2;
    }
    auto read = [](const char* path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
    };
    const std::vector<unsigned char> a = read(argv[1]), b = read(argv[2]);
    const std::size_t frameBytes = std::size_t(std::atoi(argv[3])) * std::atoi(argv[4]) * 3;
    if (frameBytes == 0 || a.size() != b.size() || a.size() % frameBytes != 0) {
        std::fprintf(stderr, "gif_psnr: the streams differ in size (%zu, %zu)\n", a.size(),
                     b.size());
        return 1;
    }
    const std::size_t frames = a.size() / frameBytes;
    double sum = 0;
    for (std::size_t f = 0; f < frames; ++f) {
        double squared = 0;
        for (std::size_t i = f * frameBytes; i < (f + 1) * frameBytes; ++i) {
            const double d = double(a[i]) - double(b[i]);
            squared += d * d;
        }
        const double mse = squared / double(frameBytes);
        // An exact frame counts as 99 dB, so one cannot make the mean infinite.
        sum += mse == 0 ? 99.0 : std::min(99.0, 10 * std::log10(255.0 * 255.0 / mse));
    }
    std::printf("%.2f\n", sum / double(frames));
    return 0;
}
