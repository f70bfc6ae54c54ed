#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace qc::test {

// A scratch folder for one test, removed with it.
class ScratchDir {
  public:
    ScratchDir() {
        char name[] = "/tmp/qc-formats-XXXXXX";
        if (!mkdtemp(name)) throw std::runtime_error("no scratch folder in /tmp");
        m_path = name;
    }
    ~ScratchDir() {
        if (!m_path.empty()) std::filesystem::remove_all(m_path);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }
    // The same as text, for the shell commands the tests run.
    std::string path(const std::string& name) const { return (m_path / name).string(); }

  private:
    std::filesystem::path m_path;
};

inline std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace qc::test
