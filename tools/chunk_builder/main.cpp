// chunk_builder ASSETS_DIR [--quiet]: reads ASSETS_DIR/data.json, writes ASSETS_DIR/chunks/.
#include <cstdio>
#include <cstring>

#include "platform/core/log.h"
#include "tools/chunk_builder/chunk_generator.h"

// Exits with 2 for a wrong command line, 1 for a failed build and 0 when the build is done.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "--quiet") != 0)) {
        std::fprintf(stderr, "usage: chunk_builder ASSETS_DIR [--quiet]\n");
        return 2;
    }
    el::tools::ChunkGenerator::Options options;
    // The check above has already refused a second argument other than --quiet, so the count alone
    // decides.
    options.quiet = argc == 3;
    std::string error;
    if (!el::tools::ChunkGenerator::Generating(argv[1], options, &error)) {
        el::Log::Error("Chunk build stopped: " + error);
        return 1;
    }
    return 0;
}
