// data_packer ASSETS_DIR OUT_7Z: packs the index and the chunks into the shipped archive.
#include <cstdio>

#include "tools/data_packer/data_pack.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: data_packer ASSETS_DIR OUT_7Z\n");
        return 2;
    }
    el::tools::PackSummary summary;
    std::string error;
    // Blocks of about a megabyte let the game unpack on every core.
    const el::SevenZipWriteOptions options{.level = 6, .blockSize = std::size_t{1} << 20, .threads = 0};
    if (!el::tools::PackData(argv[1], argv[2], options, summary, &error)) {
        std::fprintf(stderr, "Recipe archive could not be packed: %s\n", error.c_str());
        return 1;
    }
    std::printf("Recipe archive packed: %zu entries, %zu bytes of JSON in %zu bytes\n", summary.entries,
                summary.unpackedBytes, summary.archiveBytes);
    return 0;
}
