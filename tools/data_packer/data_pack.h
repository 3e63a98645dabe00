#pragma once
// Packs the element index and the chunk files into the archive the game ships: "data/index.json"
// and "data/chunks/chunk-{n}.json" for every chunk of the index.
#include <filesystem>
#include <string>

#include "crafting/data/index_table.h"
#include "platform/archive/seven_zip_writer.h"

namespace el::tools {

// The element index file: the raw list's "index" with the same five-item arrays, compact.
std::string IndexJson(const IndexTable& index);

struct PackSummary {
    std::size_t entries = 0;
    std::size_t unpackedBytes = 0;
    std::size_t archiveBytes = 0;
};

// Reads assets/data.json and assets/chunks/, writes the archive. A chunk file missing for a
// chunk number of the index stops the pack.
bool PackData(const std::filesystem::path& assets, const std::filesystem::path& archive,
              const SevenZipWriteOptions& options, PackSummary& summary, std::string* error);

}  // namespace el::tools
