// A language sheet of keyed UI texts (i18n/*.json): add it, then look every key up in every
// language it names and in one it does not.
#include "fuzz/fuzz_input.h"
#include "platform/sdk/localization.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    el::fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    el::Localization texts("/nonexistent-sheets");
    if (!texts.AddSheet("fuzzed", el::fuzz::Text(data, size))) {
        el::fuzz::Check(texts.Languages().empty() && texts.SheetNames().empty());
        return 0;
    }
    el::fuzz::Check(texts.SheetNames().size() == 1);
    std::vector<std::string> languages = texts.Languages();
    languages.push_back("Klingon");
    for (const std::string& language : languages) {
        texts.SetCurrentLanguage(language);
        for (const char* key : {"", "Popup.Settings.Title", "terms", "languages"}) {
            const auto text = texts.TryGet(key);
            el::fuzz::Check(!text || texts.HasKey(key));
            (void)texts.Get(key);
        }
    }
    return 0;
}
