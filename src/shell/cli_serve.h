#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/result.h"

namespace qc {

// What `quipcanvas-cli serve` was asked for.
struct ServeCommandOptions {
    std::string host = "127.0.0.1";
    int port = 2233;
    std::optional<std::string> tokenFile;
    std::optional<int> workers;  // none: one per processor
    std::optional<std::string> templates;
    bool help = false;
};

// The options after the word "serve"; the error is a one-line reason.
Result<ServeCommandOptions> ParseServeOptions(const std::vector<std::string>& args);

// `quipcanvas-cli serve ...`: argv[0] is the word "serve". Runs until SIGTERM or SIGINT; returns
// the process exit code: 0 stopped by a signal, 1 could not start, 2 wrong arguments.
int RunServe(int argc, char** argv);

}  // namespace qc
