// language_maker CORE_LIST CORE_NAMES ADJECTIVES OUT_DIR: writes one element-name file per language
// (line i: the name of the i-th element of the recipe set) into OUT_DIR.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/language_maker/name_parts.h"

namespace {

// Binary mode keeps the bytes as they are on disk, line ends included. On failure the output is
// left untouched.
bool ReadText(const char* path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace el::tools;
    if (argc != 5) {
        std::fprintf(stderr, "usage: language_maker CORE_LIST CORE_NAMES ADJECTIVES OUT_DIR\n");
        return 2;
    }
    std::string coreText, namesText, adjectivesText, error;
    if (!ReadText(argv[1], coreText) || !ReadText(argv[2], namesText) || !ReadText(argv[3], adjectivesText)) {
        std::fprintf(stderr, "An input list could not be read\n");
        return 1;
    }
    // The set is grown here, not read from a file, so which element a line of the name files
    // stands for follows from the core list and kShippedGrowth. Changing either can shift the
    // lines. Growing is tried only on a core list that was read.
    auto set = ReadCore(coreText, &error);
    if (!set || !GrowRecipeSet(*set, kShippedGrowth, &error)) {
        std::fprintf(stderr, "Recipe set could not be made: %s\n", error.c_str());
        return 1;
    }
    auto coreNames = ReadWordList(namesText, &error);
    if (!coreNames) {
        std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
        return 1;
    }
    auto adjectives = ReadWordList(adjectivesText, &error);
    if (!adjectives) {
        std::fprintf(stderr, "%s: %s\n", argv[3], error.c_str());
        return 1;
    }
    const std::filesystem::path out(argv[4]);
    std::filesystem::create_directories(out);
    // The cast relies on NameLanguage counting up from 0 without gaps, with kNameLanguages values
    // in all.
    for (std::size_t k = 0; k < kNameLanguages; ++k) {
        const auto language = static_cast<NameLanguage>(k);
        const Translations names = TranslateSet(*set, *coreNames, *adjectives, language);
        const std::filesystem::path file = out / NameFileOf(language);
        std::filesystem::path part = file;
        // Appends to the file name itself, giving "names_french.txt.part". Writing there first
        // means a failed write leaves the earlier name file as it was.
        part += ".part";
        {
            std::ofstream o(part, std::ios::binary | std::ios::trunc);
            for (const std::string& name : names.names)
                o << name << '\n';
            // Flushing pushes out buffered bytes, so a full disk shows up here. A failed open or
            // an earlier failed write is caught too, since the stream keeps its error state.
            if (!o.flush()) {
                std::fprintf(stderr, "Could not write %s\n", part.c_str());
                return 1;
            }
        }
        // The stream's block has ended, so the file is closed before it takes its final name and
        // replaces the old one.
        std::filesystem::rename(part, file);
        std::printf("%s: %zu names, %zu words kept in English\n", file.filename().c_str(), names.names.size(),
                    names.untranslatedWords);
    }
    return 0;
}
