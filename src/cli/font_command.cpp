#include "cli/Commands.h"

#include <cstdio>

namespace dotwerk::cli {

int runFont(const std::vector<std::string>& /*args*/) {
    std::fprintf(stderr, "dotwerk-cli: this command is not available yet\n");
    return 1;
}

} // namespace dotwerk::cli
