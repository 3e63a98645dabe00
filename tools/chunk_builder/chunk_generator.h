#pragma once
// Turns the raw recipe list "data.json" into the chunk files the game reads: each element's
// combinations under its chunk, both parents of every recipe listed, sorted so that the cheaper
// result of a pair comes first.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crafting/data/index_table.h"
#include "platform/json/padded_text.h"

namespace el::tools {

// One element's recipes, by index position: the pairs that make it and the [partner, result]
// pairs it makes.
struct Item {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> from;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> to;
};

struct Data {
    std::vector<std::uint32_t> order;  // positions of every element named by a record, first met first
    std::vector<Item> items;           // by index position
};

// An entry seen as a recipe: a (the element whose list is sorted) with b makes c.
struct Recipe {
    std::uint32_t a, b, c;
};

// Ordinal text order by UTF-16 code units (not bytes), as names are compared.
int CompareOrdinal(std::string_view a, std::string_view b);

class ChunkGenerator {
public:
    struct Options {
        bool quiet = false;    // no line per chunk written
        bool fillGaps = true;  // "{}" for chunk numbers no record reaches
    };

    // The whole build: reads assets/data.json, writes assets/chunks/chunk-{n}.json.
    static bool Generating(const std::filesystem::path& assets, const Options& options, std::string* error);

    // Reads the raw list's text: the element index under "index", the records under "data".
    static std::optional<IndexTable> ReadRawList(const json::PaddedText& text, std::string& records,
                                                 std::string* error);
    static bool GenerateData(const IndexTable& index, std::string_view records, Data& out,
                             std::string* error);
    // The chunk number in 64-bit arithmetic with a double division, rounded down.
    static std::int32_t GetChunk(std::string_view key);
    // Negative when a comes first, positive when b does, 0 when equal. Sets missingCost when a
    // rule needed a cost that is absent.
    static int CompareRecipes(const Recipe& a, const Recipe& b, const IndexTable& index, bool& missingCost);
    // One element's chunk value ("partner:1result" joined by ":2"), or false on a missing cost.
    static bool EncodeElement(std::uint32_t element, const Item& item, const IndexTable& index,
                              std::string& out, std::string* error);
    // Writes every chunk file of the built tables into folder.
    static bool WriteChunks(const IndexTable& index, const Data& data, const std::filesystem::path& folder,
                            const Options& options, std::string* error);
};

}  // namespace el::tools
