// Switching the language with every one of the 165,741 elements owned, on the full shipped data and
// the package's element-name files: the file read and its table on a worker, then the board, the
// list (sorted by name) and the library (open, sorted by name) re-labelled and re-sorted. Reports the
// time from the request until everything shows the new language and the longest main-thread frame
// on the way.
//   el_language_bench [--short] [--package-dir DIR]
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "bench/crafting/board/main_scene_harness.h"
#include "crafting/data/index_names.h"
#include "crafting/list/name_table.h"
#include "home/language/translator.h"
#include "home/library_popup.h"
#include "platform/sdk/localization.h"

using namespace el;
using namespace el::bench;

int main(int argc, char** argv) {
    HarnessOptions options;
    options.packageDir = EL_PACKAGE_DIR;
    const bool quick = ReadBenchFlags(argc, argv, options);
    Log::SetConsoleEnabled(false);
    Localization texts(options.packageDir / "i18n");
    options.localization = &texts;
    Harness h(options);
    double loadSeconds = 0;
    if (!h.LoadData(loadSeconds)) {
        std::fprintf(stderr, "The recipe data did not load from %s\n", options.packageDir.string().c_str());
        return 1;
    }
    TranslatorSettings settings;
    settings.store = &h.store();
    settings.texts = &texts;
    settings.dataFolder = h.temp() / "languages";
    settings.packageFolder = options.packageDir / "languages";
    Translator& translator = h.Keep<Translator>("Translator", settings);
    std::vector<std::string> all = h.AllKeys();
    h.OpenMain(all, 1000);
    int frames = 0;
    while (!h.gui().nameTableReady() && frames++ < 6000)
        h.Frame();
    auto* library = h.engine().FindObjectOfType<LibraryPopupUpdate>();
    if (!library || !h.gui().nameTableReady()) {
        std::fprintf(stderr, "No library on \"Main\", or the name table never came\n");
        return 1;
    }
    std::printf("Recipe data: %zu elements, all owned\n", all.size());

    // The files come from the package through the download's own path (progress, checks, the write).
    const std::vector<std::string> languages = {"French", "Japanese", "Russian", "ChineseSimplified",
                                                "German"};
    for (const std::string& language : languages) {
        const std::string file = translator.languagesData.GetLanguageData(language).fileName;
        auto start = Clock::now();
        translator.DownloadFile(file, nullptr, nullptr);
        while (translator.isDownloading)
            h.Frame();
        if (!translator.IsFileAvalible(file)) {
            std::fprintf(stderr, "%s could not be taken from the package\n", file.c_str());
            return 1;
        }
        std::printf("%s from the package: %.1f ms\n", file.c_str(), Ms(Clock::now() - start));
    }

    h.gui().SortByName();
    library->OpenPopup();
    h.Frames(30);
    library->SortByName();
    h.Frames(5);

    std::vector<double> total, applied, worst;
    const int rounds = quick ? 1 : 3;
    for (int round = 0; round < rounds; ++round) {
        for (const std::string& language : languages) {
            h.Frames(5);
            auto start = Clock::now();
            translator.ChangeLanguage(language);
            double longest = 0;
            int n = 0;
            while (translator.IsApplying() && n++ < 5000)
                longest = std::max(longest, h.Frame());
            applied.push_back(Ms(Clock::now() - start));
            // Done: the read is in, the list and the library have their name table for it and show it.
            auto done = [&] {
                return !translator.IsApplying() && texts.CurrentLanguage() == language &&
                       h.gui().nameTableReady() && !h.gui().sortPending() && !library->waitingForNames();
            };
            while (!done() && n++ < 5000)
                longest = std::max(longest, h.Frame());
            longest = std::max(longest, h.Frame());  // the frame that shows it
            total.push_back(Ms(Clock::now() - start));
            worst.push_back(longest);
            if (round == 0)
                std::printf(
                    "%-18s total %.1f ms (file applied after %.1f ms), longest frame %.1f ms, %d frames; "
                    "first by name: %s, %s\n",
                    language.c_str(), total.back(), applied.back(), longest, n,
                    translator.Translate(h.gui().ShownItem(0).elemName).c_str(),
                    translator.Translate(library->ShownItem(0).elemName).c_str());
        }
    }
    std::printf(
        "Switch (read, re-label, re-sort list and library): median %.1f ms, max %.1f ms  [target < 150]\n"
        "  the run's first (which also makes the index's name look-up): %.1f ms\n",
        Median(total), Max(total), total.front());
    std::printf(
        "  of which the file read on the worker until its names show: median %.1f ms; the rest is the\n"
        "  list's name table (ICU sort keys of every shown name, on worker threads)\n",
        Median(applied));
    std::printf("Longest main-thread frame during a switch: median %.1f ms, max %.1f ms  [target < 16]\n",
                Median(worst), Max(worst));

    // The read alone, on this thread.
    std::vector<double> read;
    for (int i = 0; i < (quick ? 2 : 5); ++i) {
        auto start = Clock::now();
        translator.ReadCSVFile(translator.GetFilePath(translator.GetLanguageFile(DeviceLanguage::French)));
        read.push_back(Ms(Clock::now() - start));
    }
    std::printf("Reading a 165,741-line file into its table: median %.1f ms\n", Median(read));

    // The steps of a switch one by one, on this thread, with the French file.
    {
        const IndexTable& index = h.loader().IndexTable();
        const auto path = translator.GetFilePath(translator.GetLanguageFile(DeviceLanguage::French));
        std::vector<double> whole, utf8, table, keys, oneThread, lookUp;
        for (int i = 0; i < (quick ? 1 : 5); ++i) {
            std::string text;
            lookUp.push_back(Measure([&] { IndexNames names(index); }));
            whole.push_back(Measure([&] { ReadWholeFile(path, text, Translator::kMaxFileBytes); }));
            utf8.push_back(Measure([&] { IsValidUtf8(text); }));
            std::shared_ptr<const LanguageTable> built;
            table.push_back(Measure([&] { built = BuildLanguageTable(std::move(text), index); }));
            auto shown = [&](std::size_t at) {
                const std::string_view english = index.NameAt(at);
                return built->FindAt(at, english).value_or(english);
            };
            NameCollator collator(h.gui().culture);
            keys.push_back(Measure([&] { NameTable::Build(index.Count(), shown, collator); }));
            oneThread.push_back(Measure([&] { NameTable::Build(index.Count(), shown, collator, {}, 1); }));
        }
        std::printf(
            "  steps (median): file %.1f ms, UTF-8 check %.1f ms, its table %.1f ms, the name table of its "
            "names (\"%s\") %.1f ms (on one thread %.1f ms); the index's name look-up, made once a run, "
            "%.1f ms\n",
            Median(whole), Median(utf8), Median(table), h.gui().culture.c_str(), Median(keys),
            Median(oneThread), Median(lookUp));
    }

    return 0;
}
