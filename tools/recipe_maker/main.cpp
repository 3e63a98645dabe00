// recipe_maker CORE_LIST OUT_JSON: writes the game's raw recipe list "data.json".
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/recipe_maker/recipe_set.h"

// Grows the hand-made core to the shipped size in memory and only then touches the disk. The JSON
// goes to a ".part" file beside OUT_JSON and takes the final name by a rename, so a failed write
// leaves an earlier OUT_JSON as it was. Wrong usage returns 2, a failed step returns 1.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: recipe_maker CORE_LIST OUT_JSON\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "Core list could not be read: %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto set = el::tools::ReadCore(text.str(), &error);
    if (!set || !el::tools::GrowRecipeSet(*set, el::tools::kShippedGrowth, &error)) {
        std::fprintf(stderr, "Recipe set could not be made: %s\n", error.c_str());
        return 1;
    }
    const std::string json = el::tools::ToDataJson(*set);
    const std::string temporary = std::string(argv[2]) + ".part";
    {
        // The inner block closes the stream before the rename, and the flush brings out errors the
        // buffer would still hide.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << json;
        if (!out.flush()) {
            std::fprintf(stderr, "Recipe list could not be written: %s\n", temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), argv[2]) != 0) {
        std::fprintf(stderr, "Recipe list could not be renamed: %s\n", argv[2]);
        return 1;
    }
    std::printf("Recipe list written: %zu elements (%zu hand-made), %zu recipes\n", set->elements.size(),
                set->coreCount, set->recipes.size());
    return 0;
}
