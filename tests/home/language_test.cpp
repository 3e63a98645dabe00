// Languages on "Main" as the game composes it: the language popup from the Settings page, element-name
// files downloaded from a local server or taken from the package, the board, the list and the library
// re-labelled and re-sorted, the download indicator, and the faults a file or a download can bring.
#include <atomic>
#include <map>

#include "home/language/download_handle.h"
#include "home/language/language_popup.h"
#include "home/language/translator.h"
#include "platform/net/http_client.h"
#include "platform/sdk/localization.h"
#include "tests/home/library_fixture.h"
#include "tests/platform/net/local_http_server.h"

namespace el::test {
namespace {

namespace fs = std::filesystem;

// The fixture's index in order: Water Fire Earth Air Nothing Steam Lava Mud Cloud Dust Stone Brick Obsidian.
using Keys = std::vector<std::string>;
// Line i of a file names element i, so these 13 names must keep the order of the index. "Air" is
// the same in both languages and cannot tell them apart.
const std::vector<std::string> kFrench = {"Eau",    "Feu",    "Terre",     "Air",   "Rien",
                                          "Vapeur", "Lave",   "Boue",      "Nuage", "Poussière",
                                          "Pierre", "Brique", "Obsidienne"};
// Each name is followed by the given line end, the last one too, so the text has 13 lines with LF,
// CR LF or CR alone.
std::string FrenchFile(const char* end = "\n") {
    std::string text;
    for (const std::string& name : kFrench)
        text += name + end;
    return text;
}
// Seven of the 13 elements are owned; "F", the element named Nothing, is not. The order lists
// below hold exactly these keys.
const Keys kOwned = {"B", "C", "D", "E", "G", "H", "I"};

// What a test may change about a start. By default there is no server address, no package file and
// no popup opening by itself.
struct LanguageOptions {
    bool served = false;        // the files' address is the local server's
    bool firstStart = false;    // the popup has not opened by itself yet
    std::string packageFrench;  // the package's French file ("" : none)
    // Runs last on the store, after the defaults are written, so a test can override any of them.
    std::function<void(SaveStore&)> save;
};

// Starts the game with a translator, a local HTTP server and its own folders for kept and packaged
// files. The server's handler does not run on the test's thread, which is why the served bodies
// are guarded by a mutex and the counter and the hold flag are atomic.
class Languages : public HomeTest {
protected:
    // The server goes last, so it is still there while the client that talks to it is taken down.
    void TearDown() override {
        Reset();
        http_.reset();
        HomeTest::TearDown();
        server_.reset();
    }

    // Can be called several times in one test: each call takes down the running game and builds a
    // new one. The bodies given to Serve and the request counter are not cleared, so they carry
    // over from one start to the next.
    void StartLanguages(LanguageOptions o = {}) {
        http_.reset();
        Reset();
        // The texts belong to the fixture and outlive a start, so the language an earlier start
        // applied has to be put back.
        texts_.SetCurrentLanguage("English");
        hold_ = false;
        server_ = std::make_unique<LocalHttpServer>();
        // The pattern captures what follows /lang/, which is the key looked up among the served
        // bodies.
        server_->Routes().Get(R"(/lang/(.*))",
                              [this](const httplib::Request& request, httplib::Response& reply) {
                                  // Counted before the wait, so a held request is already in the
                                  // number. The lock is taken only after the wait, so Serve does
                                  // not block while a reply is held, and the body sent is the one
                                  // present when the gate opens.
                                  ++requests_;
                                  if (hold_)
                                      server_->WaitGate();
                                  std::lock_guard lock(servedMutex_);
                                  auto found = served_.find(request.matches[1]);
                                  if (found == served_.end()) {
                                      reply.status = 404;
                                      return;
                                  }
                                  reply.set_content(found->second, "text/plain");
                              });
        server_->Start();
        // An empty address makes the translator take its files from the package folder.
        const std::string base = o.served ? server_->Url("/lang/") : "";
        const bool firstStart = o.firstStart;
        const std::string packageFrench = o.packageFrench;
        Start({.owned = kOwned,
               .save =
                   [base, firstStart, save = o.save](SaveStore& store) {
                       store.Save("RemoteVariable_language_storage_link", base);
                       // Without this the language popup would open by itself in each test and lie
                       // over what the test wants to tap.
                       if (!firstStart)
                           store.Save(PopupSelectLanguage::kFirstOpenKey, false);
                       if (save)
                           save(store);
                   },
               .localization = &texts_,
               .services =
                   [this, packageFrench](Engine& engine, AppServices& services) {
                       // The fixture owns the client; the services and the translator get only a
                       // raw pointer, so it must live as long as they use it.
                       http_ = std::make_unique<HttpClient>(engine.mainQueue());
                       services.http = http_.get();
                       services.store = store_.get();
                       services.dataDir = root_ / "persistent";
                       // The package folder is made only when a test asks for a French file;
                       // otherwise a fetch without an address finds nothing there.
                       if (!packageFrench.empty()) {
                           fs::create_directories(root_ / "package/languages");
                           // The stream is a temporary, so the file is written and closed by the
                           // end of this statement, before the translator exists. Binary mode
                           // keeps CR and CR LF as given.
                           std::ofstream(root_ / "package/languages/names_french.txt", std::ios::binary)
                               << packageFrench;
                       }
                       TranslatorSettings settings;
                       settings.store = store_.get();
                       settings.texts = &texts_;
                       settings.http = http_.get();
                       settings.dataFolder = root_ / "persistent/languages";
                       settings.packageFolder = root_ / "package/languages";
                       GameObject& object = engine.activeScene().CreateObject("Translator");
                       object.AddComponent<Translator>(settings);
                       // Keeps the translator alive when the game loads another scene.
                       engine.DontDestroyOnLoad(object);
                   },
               .restart = restart_});
        translator_ = Translator::Instance();
        ASSERT_NE(translator_, nullptr);
        translator_->Init();  // the loader's hand-off, which the rig leaves out
        Step(2);
        // These raw pointers lead into the engine just built. They must be fetched again at each
        // start, as those of the earlier engine are no longer valid.
        popup_ = engine_->FindObjectOfType<PopupSelectLanguage>();
        indicator_ = DownloadHandle::Instance();
        ASSERT_NE(popup_, nullptr);
        ASSERT_NE(indicator_, nullptr);
    }

    // Sets or replaces the reply for a file name; a name never given here is answered with 404.
    // The lock is needed because a request may be read at the same moment.
    void Serve(const std::string& file, std::string body) {
        std::lock_guard lock(servedMutex_);
        served_[file] = std::move(body);
    }
    fs::path Kept(const std::string& file = "names_french.txt") const {
        return root_ / "persistent/languages" / file;
    }
    // Writes straight into the folder of kept files, past the checks a download goes through. This
    // is how tests get a short or damaged file in place.
    void PutFile(const std::string& text, const std::string& file = "names_french.txt") {
        fs::create_directories(Kept(file).parent_path());
        std::ofstream(Kept(file), std::ios::binary) << text;
    }
    std::vector<std::string> LanguageFolder() const {
        std::vector<std::string> names;
        // With an error code, a folder that does not exist yet gives an empty list and no
        // exception. The names are sorted because a directory is read in no fixed order.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(root_ / "persistent/languages", ec))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A reference has to be returned even when no row matches, so the failure is recorded and the
    // first row stands in.
    SelectLanguageItem& Row(const std::string& languageName) {
        for (const auto& ref : popup_->items())
            if (ref && ref->currentData.languageName == languageName)
                return *ref.get();
        ADD_FAILURE() << "no row " << languageName;
        return *popup_->items().front().get();
    }
    // Rows are named by their place in the popup's list, so the path is built from the index: the
    // third row ends in "Language2". An unknown language leaves the path of the body, which is no
    // row.
    std::string RowPath(const std::string& languageName) {
        std::string path = "Canvas/SelectLanguage/Canvas/Panel/Body/";
        for (std::size_t i = 0; i < popup_->items().size(); ++i)
            if (popup_->items()[i]->currentData.languageName == languageName)
                return path + "Language" + std::to_string(i);
        return path;
    }
    void OpenLanguagePopup() {
        TapObject("Canvas/Tabs/Settings");
        TapObject("Canvas/Settings/Canvas/Panel/Body/Language");
        ASSERT_TRUE(popup_->isOpening);
    }
    // True once nothing is being fetched and no language is being applied, after a failure as well
    // as a success. A test that expects a new language must therefore also ask for the current
    // one.
    bool Settled() { return !translator_->isDownloading && !translator_->IsApplying(); }
    // Every shown element name of the board, the list and the library.
    std::multiset<std::string> ShownNames() {
        // All active texts are gathered, labels included, so the result tells whether a name is on
        // screen but not where. Texts of hidden pages are left out.
        std::multiset<std::string> names;
        for (ui::Text* text : engine_->FindObjectsOfType<ui::Text>())
            if (text->gameObject().activeInHierarchy())
                names.insert(text->text());
        return names;
    }
    // The keys in the order the list shows them, which is what the sorting tests compare.
    std::vector<std::string> ListKeys() const {
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < gui_->ShownCount(); ++i)
            keys.push_back(gui_->ShownItem(i).key);
        return keys;
    }

    Localization texts_{SourceDir() / "assets/i18n"};
    std::unique_ptr<LocalHttpServer> server_;
    std::unique_ptr<HttpClient> http_;
    std::mutex servedMutex_;
    std::map<std::string, std::string> served_;
    std::atomic<int> requests_ = 0;
    std::atomic<bool> hold_ = false;
    // Handed to Start: when true, the folders and the save of the previous start are kept, as when
    // the game is opened a second time.
    bool restart_ = false;
    Translator* translator_ = nullptr;
    PopupSelectLanguage* popup_ = nullptr;
    DownloadHandle* indicator_ = nullptr;
};

// By name: French Air Boue Eau Feu Lave Terre Vapeur; English Air Earth Fire Lava Mud Steam Water.
const Keys kFrenchOrder = {"E", "I", "B", "C", "H", "D", "G"};
// Only "E" has the same place in both orders, so a list that was not sorted again cannot pass for
// the other one.
const Keys kEnglishOrder = {"E", "D", "C", "H", "I", "G", "B"};

TEST_F(Languages, ADownloadFromTheServerRelabelsAndResortsTheBoardTheListAndTheLibrary) {
    LogCapture log;
    StartLanguages({.served = true});
    Serve("names_french.txt", FrenchFile());
    // The sort is chosen while the names are English. After the download no one sorts again, so
    // the new order has to come from the change of language itself.
    gui_->SortByName();
    Step(2);
    ASSERT_EQ(ListKeys(), kEnglishOrder);
    EXPECT_TRUE(ShownNames().contains("Water"));
    OpenLibrary();
    library_->SortByName();
    ASSERT_TRUE(StepUntil([&] { return LibraryKeys() == kEnglishOrder; }));
    library_->ClosePopup();
    // Gives the library time to finish closing before the tabs are tapped.
    Seconds(0.4);

    OpenLanguagePopup();
    EXPECT_EQ(Row("English").state(), SelectLanguageItem::State::Using);
    EXPECT_EQ(Row("French").state(), SelectLanguageItem::State::NotDownload);
    TapObject(RowPath("French") + "/Download");
    ASSERT_TRUE(StepUntil([&] { return Settled() && texts_.CurrentLanguage() == "French"; }));
    Step(3);

    // The kept file equals the served one byte for byte; it is not rewritten on the way.
    EXPECT_EQ(ReadFile(Kept()), FrenchFile());
    EXPECT_EQ(LanguageFolder(), std::vector<std::string>{"names_french.txt"}) << "no temporary file is left";
    EXPECT_EQ(Saved().languageID, "02");
    // The choice is saved twice, as the row's ID in the save and as the language under the
    // translator's own key, and both must change.
    EXPECT_EQ(store_->Load(Translator::kLanguageKey, DeviceLanguage::English), DeviceLanguage::French);
    Seconds(0.4);
    EXPECT_FALSE(popup_->isOpening) << "a language applied closes the popup";
    EXPECT_TRUE(log.Contains("File downloaded and saved to: "));
    EXPECT_TRUE(log.Contains("Download progress: "));
    EXPECT_TRUE(log.Contains("Count DictionaryTrue"));
    EXPECT_EQ(indicator_->_statusText->text(), "Success");
    EXPECT_EQ(indicator_->_progressText->text(), "100%");
    EXPECT_TRUE(indicator_->_popup->isOpening);
    Seconds(1.2);
    EXPECT_FALSE(indicator_->_popup->isOpening) << "the indicator closes a second after the result";

    // "Air" is left out of both lists below because it reads the same in French and English.
    const auto names = ShownNames();
    for (const char* english : {"Water", "Fire", "Earth", "Steam", "Lava", "Mud"})
        EXPECT_FALSE(names.contains(english)) << english;
    for (const char* french : {"Eau", "Feu", "Terre", "Vapeur", "Lave", "Boue"})
        EXPECT_TRUE(names.contains(french)) << french;
    // The order is waited for, since sorting again may take some frames after the names have
    // changed.
    ASSERT_TRUE(StepUntil([&] { return ListKeys() == kFrenchOrder; })) << testing::PrintToString(ListKeys());
    ASSERT_TRUE(StepUntil([&] { return LibraryKeys() == kFrenchOrder; }))
        << "the library sorted by name follows the language: " << testing::PrintToString(LibraryKeys());
    EXPECT_EQ(texts_.Get("Library.Title"), "Bibliothèque");
}

// Nothing of a failed download is kept; the row offers its download again and the indicator says why.
TEST_F(Languages, AFailedOrRefusedDownloadKeepsNothingAndOffersTheDownloadAgain) {
    struct Case {
        const char* what;
        std::optional<std::string> body;  // none: 404
        std::string error;                // in the indicator's status line
    };
    // The case without a body must stay first: served bodies are kept between starts, so after
    // another case the file would be found and no 404 sent. The page has the wrong number of lines
    // too (its own and the 9 left after cutting 20 bytes, 10 in all), yet the error names the
    // encoding, so that check comes before the count. The long file has 14 lines.
    const Case cases[] = {
        {"not found", std::nullopt, "HTTP 404"},
        {"a short file", "Eau\nFeu\n", "names for 13 elements"},
        {"a page that is not text", std::string("<html>\xFF\xFE</html>\n") + FrenchFile().substr(20),
         "not UTF-8"},
        {"a long file", FrenchFile() + "Extra\n", "names for 13 elements"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        StartLanguages({.served = true});
        if (c.body)
            Serve("names_french.txt", *c.body);
        OpenLanguagePopup();
        TapObject(RowPath("French") + "/Download");
        // No language is waited for here, because a failed download ends without applying one.
        ASSERT_TRUE(StepUntil([&] { return Settled(); }));
        Step(2);
        EXPECT_TRUE(LanguageFolder().empty()) << testing::PrintToString(LanguageFolder());
        EXPECT_EQ(Row("French").state(), SelectLanguageItem::State::NotDownload);
        EXPECT_TRUE(Row("French")._downloadBtn->activeSelf());
        EXPECT_EQ(texts_.CurrentLanguage(), "English");
        // The saved ID is still that of English, so the failed choice does not return at the next
        // start.
        EXPECT_EQ(Saved().languageID, "01");
        EXPECT_NE(indicator_->_statusText->text().find(c.error), std::string::npos)
            << indicator_->_statusText->text();
        EXPECT_EQ(indicator_->_statusText->color(), (ui::Color{1, 0, 0, 1}));
        EXPECT_EQ(indicator_->_progressText->text(), "0%");
        EXPECT_TRUE(log.Contains("Failed to download filenames_french.txt: ", LogLevel::Error));
        Seconds(1.5);
        EXPECT_FALSE(indicator_->_popup->isOpening);
    }
}

TEST_F(Languages, WithoutAnAddressTheFileComesFromThePackageThroughTheSameChecks) {
    LogCapture log;
    StartLanguages({.packageFrench = FrenchFile("\r\n")});
    OpenLanguagePopup();
    TapObject(RowPath("French") + "/Download");
    ASSERT_TRUE(StepUntil([&] { return Settled() && texts_.CurrentLanguage() == "French"; }));
    // The server is running here too, so zero requests shows that the package was used and not the
    // network.
    EXPECT_EQ(requests_, 0);
    EXPECT_EQ(ReadFile(Kept()), FrenchFile("\r\n"));
    EXPECT_TRUE(log.Contains("Download progress: 100.00%"));
    EXPECT_EQ(translator_->Translate("Water"), "Eau");
    // Once there, a file is not fetched again and neither callback runs.
    bool called = false;
    // A file that is already kept ends the call early. A caller that waits for one of the two
    // callbacks would wait forever, so it has to ask for the file first.
    translator_->DownloadFile(
        "names_french.txt", [&] { called = true; }, [&] { called = true; });
    Step(3);
    EXPECT_FALSE(called);
    EXPECT_FALSE(translator_->isDownloading);
    EXPECT_TRUE(log.Contains("File downloaded!"));

    // A damaged package copy is refused as a damaged reply would be.
    StartLanguages({.packageFrench = "Eau\nFeu\n"});
    // This start does not keep the earlier folder, so the good French file is gone and the
    // two-line package copy has to be fetched and checked against 13 elements.
    OpenLanguagePopup();
    TapObject(RowPath("French") + "/Download");
    ASSERT_TRUE(StepUntil([&] { return Settled(); }));
    EXPECT_TRUE(LanguageFolder().empty());
    EXPECT_EQ(texts_.CurrentLanguage(), "English");
}

TEST_F(Languages, ThePopupShowsTheRowInUseTheDownloadedTheDownloadingAndTheMissing) {
    StartLanguages({.served = true});
    PutFile(FrenchFile());
    // French names serve for German as well: the checks look at the encoding and the number of
    // lines, not at the language.
    Serve("names_german.txt", FrenchFile());
    // Held before the tap, so the request stays open and the German row can be seen while it
    // downloads.
    hold_ = true;
    OpenLanguagePopup();
    TapObject(RowPath("German") + "/Download");
    ASSERT_TRUE(translator_->isDownloading);
    EXPECT_EQ(translator_->downloadingFile, "names_german.txt");
    // A second download while one runs does nothing.
    TapObject(RowPath("Spanish") + "/Download");
    EXPECT_EQ(translator_->downloadingFile, "names_german.txt");
    popup_->ClosePopup();
    Seconds(0.4);
    // The popup is opened again during the download, so the rows have to work out their state anew
    // from the kept files and the running download.
    popup_->OpenPopup();
    Seconds(0.4);

    using S = SelectLanguageItem::State;
    EXPECT_EQ(Row("English").state(), S::Using);
    EXPECT_EQ(Row("French").state(), S::Useable);
    EXPECT_EQ(Row("German").state(), S::Downloading);
    EXPECT_EQ(Row("Spanish").state(), S::NotDownload);
    // What each row should display. The columns "on" and "usable" count only where the toggle is
    // shown; for the other rows they are not compared.
    struct Shown {
        const char* row;
        bool toggle, on, usable, loading, download;
    };
    for (const Shown& s :
         {Shown{"English", true, true, false, false, false}, Shown{"French", true, false, true, false, false},
          Shown{"German", false, false, false, true, false},
          Shown{"Spanish", false, false, false, false, true}}) {
        SelectLanguageItem& row = Row(s.row);
        SCOPED_TRACE(s.row);
        EXPECT_EQ(row._activeBtn->gameObject().activeSelf(), s.toggle);
        if (s.toggle) {
            EXPECT_EQ(row._activeBtn->isOn(), s.on);
            EXPECT_EQ(row._activeBtn->interactable(), s.usable);
        }
        EXPECT_EQ(row._loadingIcon->activeSelf(), s.loading);
        EXPECT_EQ(row._downloadBtn->activeSelf(), s.download);
    }
    // The indicator lies over the popup while the download runs: its toggles are switched directly.
    // The row in use cannot be toggled off; switching it changes nothing.
    Row("English")._activeBtn->SetIsOn(false);
    // Toggled off and on again, the row in use must neither save another language nor close the
    // popup, as choosing a usable row does.
    Row("English")._activeBtn->SetIsOn(true);
    EXPECT_EQ(Saved().languageID, "01");
    EXPECT_TRUE(popup_->isOpening);

    // Choosing the downloaded language applies it at once and closes the popup.
    Row("French")._activeBtn->SetIsOn(true);
    EXPECT_EQ(Saved().languageID, "02");
    Seconds(0.4);
    EXPECT_FALSE(popup_->isOpening);
    // Only the applying is waited for: the German download is still held, so Settled would not
    // become true here.
    ASSERT_TRUE(StepUntil([&] { return !translator_->IsApplying(); }));
    EXPECT_EQ(texts_.CurrentLanguage(), "French");
    EXPECT_TRUE(ShownNames().contains("Eau"));
    server_->OpenGate();
    // The download ends after French was chosen and still applies its own language, so the later
    // event wins.
    ASSERT_TRUE(StepUntil([&] { return Settled() && texts_.CurrentLanguage() == "German"; }));
}

TEST_F(Languages, AShortFileLeavesTheRestInEnglishAndEveryLineEndReadsTheSame) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> shown;  // Water, Fire, Earth, Steam
    };
    // Files already kept are applied without the 13-line check of a download. With
    // "Eau\n\nTerre\n", Fire has a line and shows as empty, while Steam has none and keeps its
    // English name.
    const Case cases[] = {
        {"LF, short", "Eau\nFeu\n", {"Eau", "Feu", "Earth", "Steam"}},
        {"CR LF with a mark", "\xEF\xBB\xBF" + FrenchFile("\r\n"), {"Eau", "Feu", "Terre", "Vapeur"}},
        {"CR alone", FrenchFile("\r"), {"Eau", "Feu", "Terre", "Vapeur"}},
        {"an empty line", "Eau\n\nTerre\n", {"Eau", "", "Terre", "Steam"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new start, so names from the case before cannot fill what a short file
        // leaves open.
        StartLanguages();
        PutFile(c.text);
        translator_->ChangeLanguage("French");
        ASSERT_TRUE(StepUntil([&] { return !translator_->IsApplying(); }));
        std::vector<std::string> shown;
        for (const char* english : {"Water", "Fire", "Earth", "Steam"})
            shown.push_back(translator_->Translate(english));
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(translator_->Translate(""), "");
    }
}

TEST_F(Languages, TheSavedLanguageIsAppliedAtStartWhenItsFileIsThere) {
    LogCapture log;
    // The save names French, but no file is kept, so the start has to go on in English without
    // failing.
    StartLanguages(
        {.save = [](SaveStore& store) { store.Save(Translator::kLanguageKey, DeviceLanguage::French); }});
    EXPECT_EQ(texts_.CurrentLanguage(), "English") << "no file yet: nothing is applied";
    EXPECT_EQ(translator_->Translate("Water"), "Water");

    PutFile(FrenchFile());
    // Keeps the folder, so the file just written is there when the second start reads the saved
    // language.
    restart_ = true;
    StartLanguages(
        {.save = [](SaveStore& store) { store.Save(Translator::kLanguageKey, DeviceLanguage::French); }});
    ASSERT_TRUE(
        StepUntil([&] { return !translator_->IsApplying() && texts_.CurrentLanguage() == "French"; }));
    EXPECT_EQ(translator_->Translate("Water"), "Eau");
    EXPECT_TRUE(log.Contains("Count DictionaryTrue"));
    // The board takes the new names some frames after the language is applied.
    Step(3);
    EXPECT_TRUE(ShownNames().contains("Eau"));
}

// A missing or damaged file never leaves names of one language under texts of another.
TEST_F(Languages, AMissingOrDamagedFileChangesNeitherNamesNorTextsAndADamagedOneIsFetchedAgain) {
    LogCapture log;
    StartLanguages({.packageFrench = FrenchFile()});
    // Two lines are enough to apply German; it gives the later steps a language other than English
    // that must survive a failed change.
    PutFile("Wasser\nFeuer\n", "names_german.txt");
    translator_->ChangeLanguage("German");
    ASSERT_TRUE(StepUntil([&] { return !translator_->IsApplying(); }));
    ASSERT_EQ(texts_.CurrentLanguage(), "German");

    translator_->ChangeLanguage("Spanish");  // no file
    Step(3);
    EXPECT_EQ(texts_.CurrentLanguage(), "German");
    EXPECT_EQ(translator_->Translate("Water"), "Wasser");
    // The saved language stays German as well, so the next start does not look for the missing
    // Spanish file.
    EXPECT_EQ(store_->Load(Translator::kLanguageKey, DeviceLanguage::English), DeviceLanguage::German);
    EXPECT_TRUE(log.Contains("File not found: ", LogLevel::Error));

    // A name no row has resolves to the first row for the texts too.
    translator_->ChangeLanguage("Klingon");
    Step(2);
    // The fallback row is English, which needs no file, so names and texts both change at once to
    // English.
    EXPECT_EQ(texts_.CurrentLanguage(), "English");
    EXPECT_EQ(translator_->Translate("Water"), "Water");

    PutFile("Eau\n\xFF\xFE\n");
    translator_->ChangeLanguage("French");
    ASSERT_TRUE(StepUntil([&] { return !translator_->IsApplying(); }));
    // The damaged file must be moved away first, because a file that is present is not fetched
    // again. Its new name keeps the old one and adds a suffix.
    EXPECT_TRUE(log.Contains("Damaged language file set aside: names_french.txt.damaged-", LogLevel::Error));
    // ... and fetched again (here from the package), then applied.
    ASSERT_TRUE(StepUntil([&] { return Settled() && texts_.CurrentLanguage() == "French"; }));
    // The file under the original name is now the package's good copy.
    EXPECT_EQ(ReadFile(Kept()), FrenchFile());
    EXPECT_EQ(translator_->Translate("Fire"), "Feu");
}

TEST_F(Languages, ADownloadOutlivesThePopupAndCanBeCancelled) {
    StartLanguages({.served = true});
    Serve("names_french.txt", FrenchFile());
    hold_ = true;
    OpenLanguagePopup();
    TapObject(RowPath("French") + "/Download");
    ASSERT_TRUE(translator_->isDownloading);
    // The popup started the download but must not be needed to finish it. From here until the next
    // start popup_ points to a destroyed object and must not be used.
    engine_->Destroy(popup_->gameObject());
    Step(2);
    ASSERT_EQ(engine_->FindObjectOfType<PopupSelectLanguage>(), nullptr);
    server_->OpenGate();
    ASSERT_TRUE(StepUntil([&] { return Settled() && texts_.CurrentLanguage() == "French"; }))
        << "the language is applied without the popup";
    EXPECT_EQ(Saved().languageID, "02");

    // Cancelled: nothing written, the failure heard, no download running.
    StartLanguages({.served = true});
    Serve("names_german.txt", FrenchFile());
    hold_ = true;
    bool failed = false, succeeded = false;
    translator_->DownloadFile(
        "names_german.txt", [&] { succeeded = true; }, [&] { failed = true; });
    Step(3);
    ASSERT_TRUE(translator_->isDownloading);
    translator_->CancelDownload();
    EXPECT_FALSE(translator_->isDownloading);
    EXPECT_EQ(translator_->downloadingFile, "");
    // No frame is stepped between the cancel and these checks, so the failure callback runs inside
    // CancelDownload itself.
    EXPECT_TRUE(failed);
    // Opening the gate lets the held reply go out after the cancel. The half second gives it time
    // to arrive, and it must still write no file and report no success.
    server_->OpenGate();
    Seconds(0.5);
    EXPECT_FALSE(succeeded);
    EXPECT_TRUE(LanguageFolder().empty());
}

TEST_F(Languages, OnlyBareFileNamesAreFetchedOrLookedUp) {
    LogCapture log;
    StartLanguages({.served = true});
    Serve("names_french.txt", FrenchFile());
    // Each name would lead out of the language folder or into a folder below it. A refusal has to
    // reach the failure callback, so the caller is not left waiting.
    for (const char* name : {"../names_french.txt", "/tmp/names_french.txt", "sub/names_french.txt", ".."}) {
        SCOPED_TRACE(name);
        bool failed = false;
        translator_->DownloadFile(
            name, [] {}, [&] { failed = true; });
        Step(3);
        EXPECT_TRUE(failed);
        EXPECT_FALSE(translator_->isDownloading);
        EXPECT_TRUE(translator_->GetFilePath(name).empty());
        EXPECT_FALSE(translator_->IsFileAvalible(name));
    }
    EXPECT_EQ(requests_, 0);
    // This is where "../names_french.txt" would have ended up if it had been joined to the folder.
    EXPECT_FALSE(fs::exists(root_ / "persistent/names_french.txt"));
    EXPECT_TRUE(translator_->IsFileAvalible("")) << "English needs no file";
}

TEST_F(Languages, ThePopupOpensByItselfOnceAtTheFirstStart) {
    StartLanguages({.firstStart = true});
    Seconds(0.5);
    EXPECT_TRUE(popup_->isOpening);
    EXPECT_EQ(popup_->popupName, "First_Language");
    // The flag is cleared once the popup has opened by itself, which keeps it from doing so at
    // later starts.
    EXPECT_FALSE(store_->Load(PopupSelectLanguage::kFirstOpenKey, true));
    popup_->ClosePopup();
    Seconds(0.5);
    EXPECT_EQ(popup_->popupName, "Setting_Language");

    restart_ = true;
    // firstStart is set again, so the fixture does not write the flag; only the one saved by the
    // first run can keep the popup closed.
    StartLanguages({.firstStart = true});
    Seconds(0.5);
    EXPECT_FALSE(popup_->isOpening) << "it opens by itself only once";

    restart_ = false;
    // A fresh save in which the remote setting turns the opening off. The popup's own flag is left
    // unset, so it can still open by itself once the setting allows it.
    StartLanguages({.firstStart = true, .save = [](SaveStore& store) {
                        store.Save("RemoteVariable_first_language_open", false);
                    }});
    Seconds(0.5);
    EXPECT_FALSE(popup_->isOpening);
    EXPECT_TRUE(store_->Load(PopupSelectLanguage::kFirstOpenKey, true))
        << "the flag stays while remote says no";
}

TEST_F(Languages, KeyedTextsOfTheSettingsPageFollowTheLanguage) {
    StartLanguages({.packageFrench = FrenchFile()});
    PutFile(FrenchFile());
    translator_->ChangeLanguage("French");
    // Only the sheet texts matter in this test, so it waits for their language and not for the
    // element names.
    ASSERT_TRUE(StepUntil([&] { return texts_.CurrentLanguage() == "French"; }));
    Step(2);
    TapObject("Canvas/Tabs/Settings");  // keyed texts take their text once shown
    // Looks the object up at each call, so the text read is the one shown after the page was
    // opened.
    auto text = [&](const std::string& path) { return Object(path).GetComponent<ui::Text>()->text(); };
    EXPECT_EQ(text("Canvas/Settings/Canvas/Panel/Body/Language/Label"), "Langue");
    EXPECT_EQ(text("Canvas/Settings/Canvas/Panel/Body/Music/Label"), "Musique");
    EXPECT_EQ(text("Canvas/Tabs/Library/Label"), "Bibliothèque");
}

}  // namespace
}  // namespace el::test
