#pragma once

#include <span>
#include <string>
#include <string_view>

namespace qc {

// The usage of quipcanvas-cli lives here once: `--help`, `COMMAND --help` and the man page are
// all written from these records, so they cannot drift apart.

struct CliOption {
    std::string_view spelling;  // "--template N"
    std::string_view help;
};

struct CliCommand {
    std::string_view name;       // "render"
    std::string_view arguments;  // what follows the name in the synopsis
    std::string_view summary;    // one paragraph
    std::span<const CliOption> options;
    std::span<const std::string_view> examples;  // whole command lines
};

std::span<const CliCommand> CliCommands();

// The command of that name, or none.
const CliCommand* FindCliCommand(std::string_view name);

// What `quipcanvas-cli --help` prints: every command, the examples and the exit status.
std::string CliUsage();

// What `quipcanvas-cli COMMAND --help` prints: that command with each of its options.
std::string CommandUsage(const CliCommand& command);

// The manual page in roff, for `man quipcanvas-cli`.
std::string CliManPage(std::string_view version, std::string_view date);

}  // namespace qc
