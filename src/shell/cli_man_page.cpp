// Writes the quipcanvas-cli man page from the usage texts the program prints.
#include <cstdio>
#include <fstream>
#include <string>

#include "shell/cli_usage.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: cli_man_page OUT.1 VERSION DATE\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << qc::CliManPage(argv[2], argv[3]);
    out.close();
    if (!out) {
        std::fprintf(stderr, "cli_man_page: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
