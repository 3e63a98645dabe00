#pragma once
// The element-name translator: the current language and the table from English element names to
// the names shown, read from one element-name file per language kept in the data folder. Setting a
// language also sets the UI-text library's language, whose language-changed event is the one
// signal every element view, keyed text and name sort follows.
//
// A file is read on a worker and takes effect on the main thread once whole. Files come from
// `downloadStorageURL` + fileName over HTTP; while that address is empty (a desktop copy without a
// server) they come from the package's own folder through the same steps: progress, the checks
// and the write to a temporary file that only then takes the file's place.
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "crafting/data/recipe_store.h"
#include "home/language/language_file.h"
#include "home/language/language_list.h"
#include "platform/core/coroutine.h"
#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/net/http_transfer.h"
#include "shell/state/singleton.h"
#include "shell/widgets/element_language.h"

namespace el {

class DataLoader;
class HttpClient;
class Localization;
class SaveStore;

struct TranslatorSettings {
    SaveStore* store = nullptr;           // "Language", "CanCheckLanguage"
    Localization* texts = nullptr;        // the UI-text library
    HttpClient* http = nullptr;           // downloads when the address is set
    std::filesystem::path dataFolder;     // where the files are kept
    std::filesystem::path packageFolder;  // the files the package ships
    std::string storageURL;               // the build's address of the files ("" : the package)
    ListLanguageData languages = ListLanguageData::Shipped();
};

class Translator : public Singleton<Translator>, public ElementNameTranslator {
public:
    static constexpr const char* kLanguageKey = "Language";
    static constexpr const char* kCanCheckKey = "CanCheckLanguage";
    static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

    explicit Translator(TranslatorSettings settings);

    Event<> OnDownloadDone;
    std::string downloadStorageURL;
    ListLanguageData languagesData;
    bool isDownloading = false;
    std::string downloadingFile;
    DeviceLanguage currentLanguage = DeviceLanguage::English;

    // Applies the saved language once the element index is in memory.
    void Init();
    std::string Translate(std::string_view word) override;
    NameSnapshot Snapshot() const override;
    // Applies the row named `language` (the first row for a name no row has). A row whose file is
    // missing or damaged is refused whole: names, saved language and UI language stay as they are
    // (a damaged file is set aside and fetched again). `done` hears whether it was applied.
    void ChangeLanguage(std::string language, std::function<void(bool applied)> done = {});
    // A language read runs on a worker.
    bool IsApplying() const { return applying_.valid() && !applying_.ready(); }

    void DownloadFile(std::string fileName, std::function<void()> onSuccess, std::function<void()> onFailed);
    // Stops the running download; nothing is written and its failure callback runs.
    void CancelDownload();

    bool IsFileAvalible(std::string_view fileName) const;
    // The data folder joined with the name; empty for a name that is not a bare file name.
    std::filesystem::path GetFilePath(std::string_view fileName) const;
    std::string GetLanguageFile(DeviceLanguage language) const;
    // Reads a file into the table now, on the calling thread. False when it is missing or damaged.
    bool ReadCSVFile(const std::filesystem::path& filePath);

    void PreinstallLanguage();
    void ExportToCSV(const std::filesystem::path& filePath) const;
    void UpdateLanguage();
    DeviceLanguage GetCurrentLanguage() const { return currentLanguage; }
    // The device's language: $LANG on a desktop.
    std::function<DeviceLanguage()> deviceLanguage;

    const std::filesystem::path& packageFolder() const { return settings_.packageFolder; }
    Localization* texts() const { return settings_.texts; }

protected:
    void OnAwake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct ReadResult {
        std::shared_ptr<const LanguageTable> table;
        std::string error;  // "" when read
        bool damaged = false;
    };
    void ApplyRow(const SelectLanguageData& row, std::shared_ptr<const LanguageTable> table);
    void SetAside(const std::string& fileName);
    void StartFetch(const std::filesystem::path& target);
    void FinishDownload(const std::string& error);
    static Co<> AwaitRead(Ref<Translator> self, Async<ReadResult> job, std::uint64_t generation,
                          SelectLanguageData row, std::function<void(bool)> done);
    static Co<> AwaitFetch(Ref<Translator> self, Async<std::string> job, std::uint64_t generation);

    TranslatorSettings settings_;
    std::shared_ptr<const LanguageTable> table_;
    std::string _currentFile;
    DataLoader* loader() const;

    Async<ReadResult> applying_;
    std::uint64_t applyGeneration_ = 0;

    struct Download {
        std::string fileName;
        std::function<void()> onSuccess, onFailed;
        HttpTransfer transfer;
        Async<std::string> job;
        std::shared_ptr<std::atomic<float>> progress;
        bool fromPackage = false;
    };
    std::unique_ptr<Download> download_;
    std::uint64_t downloadGeneration_ = 0;
};

// The recipe loader's hand-off to whichever translator is the instance when it asks.
TranslatorLink TranslatorLinkFor();

}  // namespace el
