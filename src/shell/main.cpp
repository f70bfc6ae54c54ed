/*
 * Hands the arguments to RunProgram and returns its exit code.
 */
#include "shell/program.h"

int main(int argc, char** argv) {
    return qc::RunProgram(argc, argv);
}
