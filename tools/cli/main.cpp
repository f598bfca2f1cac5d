#include "cli.h"

#include <iostream>

int main(int argc, char** argv) {
    torvalink::cli::Args args(argv + 1, argv + argc);
    return torvalink::cli::runCommandLine(args, {std::cout, std::cerr});
}
