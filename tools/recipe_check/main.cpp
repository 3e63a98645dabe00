// recipe_check ASSETS_DIR [--hand-made N]: fails when an element of ASSETS_DIR/data.json cannot be
// made in play from the chunk files in ASSETS_DIR/chunks; prints the figures of each step.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/json/json_reader.h"
#include "tools/recipe_check/reachability.h"

int main(int argc, char** argv) {
    // Stays 0 without the option. The report is then told that the number is unknown and prints
    // "-" in that column instead of a misleading 0.
    std::size_t handMade = 0;
    if (argc == 4 && std::strcmp(argv[2], "--hand-made") == 0) {
        handMade = std::strtoull(argv[3], nullptr, 10);
    } else if (argc != 2) {
        std::fprintf(stderr, "usage: recipe_check ASSETS_DIR [--hand-made N]\n");
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    const auto text = el::json::PaddedText::ReadFile(assets / "data.json");
    std::optional<el::IndexTable> index;
    std::string why;
    el::json::Reader reader;
    // An unreadable file skips the parse and leaves index empty, so it ends at the same exit as a
    // bad index.
    if (text) {
        reader.Parse(*text, [&](el::json::Value& root) {
            return root.ForEachMember([&](std::string_view name, el::json::Value& value) {
                if (name != "index")
                    return true;
                index = el::IndexTable::Read(value, &why);
                return index.has_value();
            });
        });
    }
    if (!index) {
        std::fprintf(stderr, "Recipe check: the index of %s/data.json could not be read: %s\n", argv[1],
                     why.empty() ? reader.Error().c_str() : why.c_str());
        return 1;
    }
    const auto recipes = el::tools::ResolveChunks(*index, assets / "chunks", &why);
    // If the chunks could not be resolved, the walk is skipped and why still holds the reason from
    // ResolveChunks. The 50 is how many early discoveries the pair figures look at.
    const auto report = recipes ? el::tools::CheckReach(*index, *recipes, handMade, 50, &why) : std::nullopt;
    if (!report) {
        std::fprintf(stderr, "Recipe check stopped: %s\n", why.c_str());
        return 1;
    }
    // Printed before the verdict, so the figures are there even when the check fails. At most 1000
    // step rows are shown.
    std::fputs(el::tools::FormatReport(*report, *index, 1000, argc == 4).c_str(), stdout);
    if (!report->unmakeable.empty()) {
        std::string names;
        // Names at most 20 elements: with 25 unmakeable the message gives the full count, 20 names
        // and "...".
        for (std::size_t i = 0; i < report->unmakeable.size() && i < 20; ++i)
            names += (i ? ", " : "") + std::string(index->At(report->unmakeable[i]).name);
        std::fprintf(stderr, "Recipe check: %zu elements cannot be made in play: %s%s\n",
                     report->unmakeable.size(), names.c_str(), report->unmakeable.size() > 20 ? "..." : "");
        return 1;
    }
    return 0;
}
