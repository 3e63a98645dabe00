/*
 * Keeps the element names of the language in use and fetches, checks and applies the files they
 * come from. Init reads the saved language and passes it to ChangeLanguage, which reads the file
 * on a worker and lets ApplyRow swap the table in on the engine's side. DownloadFile gets a
 * missing file from the server or the package, and each way ends in FinishDownload. Both jobs
 * carry a generation number, and a result whose number is no longer current is dropped. Applying
 * and downloading need the element index loaded first, because a file is checked and built against
 * it.
 */
#include "home/language/translator.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "crafting/data/data_loader.h"
#include "crafting/data/index_table.h"
#include "home/language/download_handle.h"
#include "platform/core/log.h"
#include "platform/net/http_client.h"
#include "platform/sdk/localization.h"
#include "platform/store/file_aside.h"
#include "platform/store/save_store.h"
#include "shell/remote/remote_config_control.h"
#include "shell/state/game_manager.h"

namespace el {
namespace fs = std::filesystem;
namespace {

// Plain http only to this machine (a developer's or a test's server); anything else must be https.
bool AllowedAddress(std::string_view url) {
    // The colon or slash after each local name matters: without it a longer host name that merely
    // begins with "localhost" would pass as this machine.
    if (url.starts_with("https://"))
        return true;
    for (std::string_view local :
         {"http://127.0.0.1:", "http://127.0.0.1/", "http://localhost:", "http://localhost/"})
        if (url.starts_with(local))
            return true;
    return false;
}

// A share from 0 to 1 as a percentage with two decimals: 0.256 gives "25.60".
std::string Hundredths(float progress) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(progress) * 100.0);
    return text;
}

}  // namespace

// The first two members copy from the parameter that settings_ then moves from, and members are
// set up in the order of their declaration, so settings_ has to be declared after them.
Translator::Translator(TranslatorSettings settings)
    : downloadStorageURL(settings.storageURL),
      languagesData(settings.languages),
      settings_(std::move(settings)) {
    // GetLanguageData falls back to the first row, so the list must have one.
    if (languagesData.allLanguageData.empty())
        languagesData = ListLanguageData::Shipped();
    // With LANG set to "fr_FR.UTF-8" this gives French, and with no LANG it gives Unknown.
    deviceLanguage = [] {
        const char* lang = std::getenv("LANG");
        return lang ? LanguageFromLocale(lang) : DeviceLanguage::Unknown;
    };
}

void Translator::OnAwake() {
    ElementLanguage::Of(engine()).SetTranslator(SelfRef<Translator>());
}

// Replaces the address given in the settings; without remote configuration that one stays.
void Translator::Start() {
    // The address the last run's remote configuration fetched (or its default).
    if (RemoteConfigControl* remote = RemoteConfigControl::Instance())
        downloadStorageURL = remote->GetString(EnumRemoteVarible::language_storage_link);
}

void Translator::OnDestroy() {
    // Dropped without FinishDownload, so neither the callbacks nor OnDownloadDone run while the
    // object is going away.
    download_.reset();
    applying_.Cancel();
}

DataLoader* Translator::loader() const {
    return DataLoader::Instance();
}

// == Start and the language in use ==
void Translator::Init() {
    SaveStore* store = settings_.store;
    currentLanguage = store ? store->Load(kLanguageKey, DeviceLanguage::English) : DeviceLanguage::English;
    if (settings_.texts != nullptr)
        settings_.texts->ReloadSheets();
    // English names are the index's own words, so there is no file to look for.
    if (currentLanguage == DeviceLanguage::English || currentLanguage == DeviceLanguage::Unknown)
        return;
    _currentFile = GetLanguageFile(currentLanguage);
    if (!IsFileAvalible(_currentFile)) {
        const DeviceLanguage saved = currentLanguage;
        // The store is not touched, so the saved language is tried again at the next start, when
        // its file may be there.
        currentLanguage = DeviceLanguage::English;  // the names stay English, so say so
        Log::Warning("Language file of the saved language is missing: " + std::string(LanguageName(saved)));
        return;
    }
    const DeviceLanguage saved = currentLanguage;
    // Translate() gives English words meanwhile; ApplyRow sets the language once its table is
    // built.
    currentLanguage = DeviceLanguage::English;  // until the file is read
    ChangeLanguage(std::string(LanguageName(saved)));
}

// The returned function shares ownership of the table, so it keeps working with the names of this
// moment even after ApplyRow has swapped in another language. A word with no translation comes
// back unchanged.
NameSnapshot Translator::Snapshot() const {
    std::shared_ptr<const LanguageTable> table =
        currentLanguage == DeviceLanguage::English ? nullptr : table_;
    return [table](std::size_t position, std::string_view word) {
        if (!table || word.empty())
            return word;
        return table->FindAt(position, word).value_or(word);
    };
}

std::string Translator::Translate(std::string_view word) {
    if (currentLanguage == DeviceLanguage::English || word.empty() || !table_)
        return std::string(word);
    return std::string(table_->Find(word).value_or(word));
}

// Applies the language at once if its row has no file, otherwise after a background read. The
// callback gets true once the language is applied and false when it is refused, in which case the
// language in use stays. It is not called when a later ChangeLanguage overtakes this one.
void Translator::ChangeLanguage(std::string language, std::function<void(bool)> done) {
    const SelectLanguageData row = languagesData.GetLanguageData(language);
    // Makes a read already under way out of date: if it started as number 4, AwaitRead finds 5
    // here and leaves without applying its table.
    ++applyGeneration_;
    applying_.Cancel();
    applying_ = {};
    if (row.fileName.empty()) {
        ApplyRow(row, nullptr);
        if (done)
            done(true);
        return;
    }
    const fs::path path = GetFilePath(row.fileName);
    std::error_code ec;
    // The path is empty when the name is not a bare file name.
    if (path.empty() || !fs::is_regular_file(path, ec)) {
        Log::Error("File not found: " + path.string());
        if (done)
            done(false);
        return;
    }
    DataLoader* data = loader();
    if (data == nullptr || !data->IsLoadFinished()) {
        Log::Error("Language not applied before the element index is loaded: " + row.languageName);
        if (done)
            done(false);
        return;
    }
    // The worker reads the index through this pointer, so the index has to stay in place until the
    // job ends.
    const IndexTable* index = &data->IndexTable();
    applying_ = RunInBackground(engine(), [path, index](std::stop_token stop) {
        // The index's name look-up (made once a run) beside the read.
        std::jthread names([index] { index->Names(); });
        ReadResult result;
        std::string text;
        // A failed read does not set damaged, so the file stays where it is and can be tried
        // again.
        if (!ReadWholeFile(path, text, kMaxFileBytes)) {
            result.error = "the file could not be read";
            return result;
        }
        // The result has neither table nor error here, which does no harm: ChangeLanguage has
        // raised the generation before it cancels, so AwaitRead drops it.
        if (stop.stop_requested())
            return result;
        if (!IsValidUtf8(text)) {
            result.error = "the file is not UTF-8 text";
            // Makes AwaitRead set the file aside and fetch it anew.
            result.damaged = true;
            return result;
        }
        // The name look-up must be complete before the table is built on the index. The early
        // returns above wait for the thread as well, since a jthread joins when it is destroyed.
        names.join();
        result.table = BuildLanguageTable(std::move(text), *index);
        return result;
    });
    StartCoroutine(AwaitRead(SelfRef<Translator>(), applying_, applyGeneration_, row, std::move(done)));
}

Co<> Translator::AwaitRead(Ref<Translator> self, Async<ReadResult> job, std::uint64_t generation,
                           SelectLanguageData row, std::function<void(bool)> done) {
    ReadResult result = co_await job;
    // The translator may have gone, or another language been asked for, during the wait, so both
    // are checked before anything is touched.
    Translator* t = self.get();
    if (t == nullptr || generation != t->applyGeneration_)
        co_return;
    if (!result.table) {
        Log::Error("Language file could not be read (" + result.error + "): " + row.fileName);
        // Comes before the callback, so that a popup refreshing its rows there already finds the
        // damaged file gone from its place.
        if (result.damaged)
            t->SetAside(row.fileName);
        if (done)
            done(false);
        co_return;
    }
    // Logs whether the file names as many elements as the index holds. A mismatch is noted but
    // does not stop the language.
    if (DataLoader* data = t->loader())
        Log::Info(std::string("Count Dictionary") +
                  (result.table->size() == data->IndexTable().Count() ? "True" : "False"));
    t->ApplyRow(row, std::move(result.table));
    if (done)
        done(true);
}

void Translator::ApplyRow(const SelectLanguageData& row, std::shared_ptr<const LanguageTable> table) {
    // The old table goes on a worker: freeing a whole language's names is more than a frame's work.
    if (table_)
        engine().pool().Submit([old = std::move(table_)](std::stop_token) mutable { old.reset(); });
    // Table and language are both in place before the calls below make the views ask for names
    // again.
    table_ = std::move(table);
    currentLanguage = row.language;
    // Saved only at this point of a change, so a refused file leaves the earlier choice in the
    // store.
    if (settings_.store != nullptr)
        settings_.store->Save(kLanguageKey, currentLanguage);
    // The row's own name, so the texts and the names never part ways.
    if (settings_.texts != nullptr)
        settings_.texts->SetCurrentLanguage(row.languageName);
    else
        ElementLanguage::Of(engine()).SetTranslator(SelfRef<Translator>());  // views still re-label
}

// Reads a file on the calling thread and swaps the table alone. The current language and the saved
// one stay, so while the language is English, Translate() still gives the words back as they are.
bool Translator::ReadCSVFile(const fs::path& filePath) {
    std::error_code ec;
    if (!fs::is_regular_file(filePath, ec)) {
        Log::Error("File not found: " + filePath.string());
        return false;
    }
    DataLoader* data = loader();
    std::string text;
    if (data == nullptr || !data->IsLoadFinished() || !ReadWholeFile(filePath, text, kMaxFileBytes) ||
        !IsValidUtf8(text)) {
        Log::Error("Language file could not be read: " + filePath.string());
        return false;
    }
    table_ = BuildLanguageTable(std::move(text), data->IndexTable());
    Log::Info(std::string("Count Dictionary") +
              (table_->size() == data->IndexTable().Count() ? "True" : "False"));
    return true;
}

// == Files ==
fs::path Translator::GetFilePath(std::string_view fileName) const {
    // An empty path tells the caller the name was refused. Joining an unchecked name could lead
    // out of the data folder.
    if (!IsBareFileName(fileName))
        return {};
    return settings_.dataFolder / fs::path(std::string(fileName));
}

bool Translator::IsFileAvalible(std::string_view fileName) const {
    // No file name means the names are built in, so there is nothing to be missing. This has to
    // come before GetFilePath.
    if (fileName.empty())
        return true;
    const fs::path path = GetFilePath(fileName);
    // The overload with an error code reports a failing disk as "not available" where the other
    // would throw.
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

std::string Translator::GetLanguageFile(DeviceLanguage language) const {
    // Without this, Unknown would fall back to the first row and take that row's file.
    if (language == DeviceLanguage::Unknown)
        return {};
    return languagesData.GetLanguageData(language).fileName;
}

// Clears the damaged file from its place, by moving it or, failing that, deleting it. Were it
// still there, DownloadFile would take it for a finished download and fetch nothing.
void Translator::SetAside(const std::string& fileName) {
    const fs::path path = GetFilePath(fileName);
    if (path.empty())
        return;
    if (auto aside = MoveFileAside(path))
        Log::Error("Damaged language file set aside: " + aside->filename().string());
    else {
        std::error_code ec;
        fs::remove(path, ec);
    }
    // Fetched again, and applied once it is whole.
    if (!isDownloading)
        DownloadFile(
            fileName,
            [self = SelfRef<Translator>(), fileName] {
                if (Translator* t = self.get())
                    for (const auto& row : t->languagesData.allLanguageData)
                        if (row.fileName == fileName)
                            return t->ChangeLanguage(row.languageName);
            },
            nullptr);
}

// == Download ==
void Translator::DownloadFile(std::string fileName, std::function<void()> onSuccess,
                              std::function<void()> onFailed) {
    // Checked before the availability test, which counts an empty name as available.
    if (!IsBareFileName(fileName)) {
        Log::Error("Failed to download file" + fileName + ": not a plain file name");
        if (onFailed)
            onFailed();
        return;
    }
    // Nothing is fetched and neither callback runs, so callers should ask only for a file that is
    // missing.
    if (IsFileAvalible(fileName)) {
        Log::Info("File downloaded!");
        return;
    }
    if (isDownloading)
        return;
    // All of this is filled in before StartFetch, which can fail and call FinishDownload before it
    // returns. The progress is shared because a worker may still write to it after the Download
    // has been destroyed.
    download_ = std::make_unique<Download>();
    download_->fileName = fileName;
    download_->onSuccess = std::move(onSuccess);
    download_->onFailed = std::move(onFailed);
    download_->progress = std::make_shared<std::atomic<float>>(0.0f);
    isDownloading = true;
    downloadingFile = fileName;
    if (DownloadHandle* handle = DownloadHandle::Instance())
        handle->OnDownloadStart();
    StartFetch(GetFilePath(fileName));
}

void Translator::StartFetch(const fs::path& target) {
    // This reference is good only until FinishDownload, which takes the Download away and destroys
    // it; hence the return straight after each such call.
    Download& d = *download_;
    const std::uint64_t generation = ++downloadGeneration_;
    DataLoader* data = loader();
    if (data == nullptr || !data->IsLoadFinished()) {
        FinishDownload("the element index is not loaded");
        return;
    }
    // Copied out here, so the worker needs the number and not the index.
    const std::size_t count = data->IndexTable().Count();
    std::error_code ec;
    fs::create_directories(settings_.dataFolder, ec);
    // Runs on a worker for both sources. The bytes are checked before they are written, so a bad
    // file never gets the real name, where IsFileAvalible would find it. An empty text means
    // success; anything else is the reason for the failure.
    auto checkAndKeep = [target, count](std::string_view bytes) {
        std::string why = CheckLanguageFile(bytes, count);
        return why.empty() ? WriteFileAtomically(target, bytes) : why;
    };
    if (downloadStorageURL.empty()) {
        // No server: the package's copy, read a slice at a time so the bar moves as it would.
        d.fromPackage = true;
        const fs::path source = settings_.packageFolder / d.fileName;
        d.job = RunInBackground(engine(), [source, progress = d.progress,
                                           checkAndKeep](std::stop_token stop) {
            std::ifstream in(source, std::ios::binary);
            std::error_code sizeError;
            const auto total = fs::file_size(source, sizeError);
            if (!in || sizeError)
                return std::string("the package has no such language file");
            // Tested before the buffer is made, so an oversized file costs no memory.
            if (total > kMaxFileBytes)
                return std::string("the language file is too large");
            std::string bytes(static_cast<std::size_t>(total), '\0');
            constexpr std::size_t kSlice = 256 * 1024;
            for (std::size_t at = 0; at < bytes.size(); at += kSlice) {
                if (stop.stop_requested())
                    return std::string("cancelled");
                in.read(bytes.data() + at, static_cast<std::streamsize>(std::min(kSlice, bytes.size() - at)));
                if (!in)
                    return std::string("the package's language file could not be read");
                // The last slice counts as a full one: a 600 KB file is read as 256, 256 and 88 KB
                // and reports about 0.43, 0.85 and 1.28, which Update cuts to 1.
                progress->store(static_cast<float>(at + kSlice) / static_cast<float>(bytes.size()));
            }
            return checkAndKeep(bytes);
        });
        StartCoroutine(AwaitFetch(SelfRef<Translator>(), d.job, generation));
        return;
    }
    // Nothing is put between the two parts, so the address has to end with its own separator.
    const std::string url = downloadStorageURL + d.fileName;
    // The finished address is tested, whether it came from the settings or from remote
    // configuration.
    if (settings_.http == nullptr || !AllowedAddress(url)) {
        FinishDownload(settings_.http == nullptr ? "no connection" : "the address is not https");
        return;
    }
    HttpOptions options;
    options.maxBodyBytes = kMaxFileBytes;
    options.tag = "Language file";
    options.timeout = std::chrono::milliseconds(120000);
    d.transfer = settings_.http->Get(
        url, options, [self = SelfRef<Translator>(), generation, checkAndKeep](const HttpResponse& reply) {
            Translator* t = self.get();
            // A reply that arrives after a cancel, or after a newer download has started, belongs
            // to no current download.
            if (t == nullptr || generation != t->downloadGeneration_ || !t->download_)
                return;
            if (!reply.Ok()) {
                // Status 0 stands for no HTTP answer at all, so the name of the connection error
                // is given. A refusal reads like "HTTP 404: " and the message.
                std::string why = reply.status != 0 ? "HTTP " + std::to_string(reply.status)
                                                    : std::string(HttpErrorName(reply.error));
                if (!reply.message.empty())
                    why += ": " + reply.message;
                t->FinishDownload(why);
                return;
            }
            // Once the transfer is over, Update reads this value instead; still at 0, it would
            // throw the bar back while the file is checked.
            t->download_->progress->store(1.0f);
            // The body is copied into the job, because the reply is only lent to this callback and
            // the check runs later on a worker.
            t->download_->job = RunInBackground(
                t->engine(), [body = reply.body, checkAndKeep] { return checkAndKeep(body); });
            t->StartCoroutine(AwaitFetch(self, t->download_->job, generation));
        });
}

Co<> Translator::AwaitFetch(Ref<Translator> self, Async<std::string> job, std::uint64_t generation) {
    std::string error = co_await job;
    Translator* t = self.get();
    // FinishDownload raises the generation, so a cancelled download is not finished a second time
    // here.
    if (t == nullptr || generation != t->downloadGeneration_ || !t->download_)
        co_return;
    t->FinishDownload(error);
}

void Translator::Update() {
    if (!isDownloading || !download_)
        return;
    // The transfer knows the progress while a server download is pending; the shared value serves
    // for the package and for the check after a transfer.
    float p = download_->fromPackage || !download_->transfer.Pending() ? download_->progress->load()
                                                                       : download_->transfer.Progress();
    p = std::clamp(p, 0.0f, 1.0f);
    Log::Info("Download progress: " + Hundredths(p) + "%");
    if (DownloadHandle* handle = DownloadHandle::Instance())
        handle->OnDownloading(p);
}

// Ends like any failure, so onFailed and OnDownloadDone run here too.
void Translator::CancelDownload() {
    if (download_)
        FinishDownload("Download cancelled");
}

void Translator::FinishDownload(const std::string& error) {
    // Needs a download to be present. It is moved out and the flags are cleared before any
    // callback runs, so a callback may start the next download without being refused or having its
    // Download wiped.
    std::unique_ptr<Download> d = std::move(download_);
    ++downloadGeneration_;
    d->transfer.Cancel();
    d->job.Cancel();
    isDownloading = false;
    downloadingFile.clear();
    if (error.empty()) {
        Log::Info("File downloaded and saved to: " + GetFilePath(d->fileName).string());
        if (DownloadHandle* handle = DownloadHandle::Instance())
            handle->OnDownloadSuccess();
        if (d->onSuccess)
            d->onSuccess();
    } else {
        Log::Error("Failed to download file" + d->fileName + ": " + error);
        if (DownloadHandle* handle = DownloadHandle::Instance())
            handle->OnDownloadFailed(error);
        if (d->onFailed)
            d->onFailed();
    }
    // Comes after success and failure alike, and after the callbacks; if one of them began a new
    // download, listeners find isDownloading true again.
    OnDownloadDone.Invoke();
}

// Each function looks the translator up when called, so the link can be made before there is one
// and holds no pointer that could go stale.
TranslatorLink TranslatorLinkFor() {
    TranslatorLink link;
    link.exists = [] { return Translator::Instance() != nullptr; };
    link.isDownloading = [] {
        Translator* t = Translator::Instance();
        return t != nullptr && t->isDownloading;
    };
    link.init = [] {
        if (Translator* t = Translator::Instance())
            t->Init();
    };
    return link;
}

// == Operations nothing calls ==
void Translator::PreinstallLanguage() {
    SaveStore* store = settings_.store;
    if (store == nullptr || !store->Load(kCanCheckKey, true))
        return;
    // Cleared before the work, so the device's language is tried once, whatever comes of it.
    store->Save(kCanCheckKey, false);
    currentLanguage = deviceLanguage ? deviceLanguage() : DeviceLanguage::Unknown;
    if (currentLanguage == DeviceLanguage::English || currentLanguage == DeviceLanguage::Unknown ||
        GetLanguageFile(currentLanguage).empty()) {
        currentLanguage = DeviceLanguage::English;
    } else {
        // No callbacks are passed, so the file is only fetched here. The language saved below lets
        // a later Init() apply it.
        const std::string file = GetLanguageFile(currentLanguage);
        if (!IsFileAvalible(file))
            DownloadFile(file, nullptr, nullptr);
        if (GameManager* game = GameManager::Instance())
            game->ChangeLanguage(languagesData.GetLanguageData(currentLanguage).ID);
    }
    store->Save(kLanguageKey, currentLanguage);
    Log::Info("System language: " + std::string(LanguageName(currentLanguage)));
}

// Writes a header and then one element name per line, in the order of the index. With no index
// loaded, the header is all there is.
void Translator::ExportToCSV(const fs::path& filePath) const {
    std::ofstream out(filePath, std::ios::binary | std::ios::trunc);
    out << "name\n";
    if (DataLoader* data = loader(); data && data->IsLoadFinished())
        for (ElementView element : data->IndexTable())
            out << element.name << '\n';
}

// Hands the texts the language they already have, so that what SetCurrentLanguage sets off happens
// again; table and saved language stay as they are.
void Translator::UpdateLanguage() {
    if (settings_.texts != nullptr)
        settings_.texts->SetCurrentLanguage(settings_.texts->CurrentLanguage());
}

}  // namespace el
