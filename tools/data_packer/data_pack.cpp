/*
 * Gathers the files of the shipped archive in memory and hands them to the 7z writer in one call.
 * PackData takes just the index out of data.json, writes it back to text with IndexJson, and uses
 * its last chunk number to decide which chunk files must exist. The chunk files are copied byte
 * for byte without being parsed, so they must already have been built from the same data.json.
 */
#include "tools/data_packer/data_pack.h"

#include <fstream>
#include <sstream>

#include "platform/json/json_reader.h"
#include "tools/index_rows/index_row.h"

namespace el::tools {
namespace fs = std::filesystem;

std::string IndexJson(const IndexTable& index) {
    std::string out = "{";
    // A size estimate that saves regrowth; longer rows still fit, as the string grows.
    out.reserve(index.Count() * 56);
    for (const ElementView e : index)
        AppendIndexRow(out, {e.key.Text(), e.emoji, e.name, e.cost, e.r1.Text(), e.r2.Text()});
    out += '}';
    return out;
}

bool PackData(const fs::path& assets, const fs::path& archive, const SevenZipWriteOptions& options,
              PackSummary& summary, std::string* error) {
    const auto text = json::PaddedText::ReadFile(assets / "data.json");
    if (!text) {
        if (error)
            *error = "data.json could not be read in " + assets.string();
        return false;
    }
    std::optional<IndexTable> index;
    std::string why;
    json::Reader reader;
    reader.Parse(*text, [&](json::Value& root) {
        return root.ForEachMember([&](std::string_view name, json::Value& value) {
            if (name != "index")
                return true;
            index = IndexTable::Read(value, &why);
            return index.has_value();
        });
    });
    // Reached for broken JSON, for a list without "index" and for an index that does not read.
    // Only the last can fill why, so an empty why falls back to the reader's error.
    if (!index) {
        if (error)
            *error = "the index of data.json could not be read: " + (why.empty() ? reader.Error() : why);
        return false;
    }

    std::vector<SevenZipEntry> entries{{"data", true, ""}, {"data/chunks", true, ""}};
    entries.push_back({"data/index.json", false, IndexJson(*index)});
    // The bound is inclusive because LastChunk is itself a file number: 2 asks for chunk-0,
    // chunk-1 and chunk-2.
    for (std::int32_t chunk = 0; chunk <= index->LastChunk(); ++chunk) {
        const std::string name = "chunk-" + std::to_string(chunk) + ".json";
        std::ifstream in(assets / "chunks" / name, std::ios::binary);
        if (!in) {
            if (error)
                *error = "chunk file missing: " + name;
            return false;
        }
        std::stringstream content;
        content << in.rdbuf();
        entries.push_back({"data/chunks/" + name, false, content.str()});
    }
    summary = {};
    summary.entries = entries.size();
    for (const auto& e : entries)
        summary.unpackedBytes += e.data.size();
    if (!WriteSevenZip(archive, entries, options, error))
        return false;
    // The size can be asked for only once the archive has been written.
    summary.archiveBytes = static_cast<std::size_t>(fs::file_size(archive));
    return true;
}

}  // namespace el::tools
