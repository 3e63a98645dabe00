// The explore board of a shipped theme in the game's art, in light and dark mode, and its
// completion popup, drawn by the headless backend and written to test-output/explore/*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "app/app_host.h"
#include "crafting/board/game_controller.h"
#include "crafting/list/main_gui.h"
#include "explore/data_containter.h"
#include "explore/explore_builders.h"
#include "explore/explore_mode.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/sdk/localization.h"
#include "platform/store/save_store.h"
#include "platform/ui/backend_bridge.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/helpers/ui_art.h"
#include "shell/popups/popup_manager.h"
#include "shell/state/game_manager.h"
#include "shell/state/game_tool.h"
#include "shell/widgets/element_language.h"
#include "shell/widgets/localization_text.h"
#include "shell/widgets/ui_element.h"
#include "tests/platform/backend/backend_fixture.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace el {
namespace {
namespace bk = el::backend;

// Runs the real scene with art and translations on a headless renderer, so tests can check pixels
// as well as components. There is no SetUp(): tests call Open() with the mode and owned elements
// they need, or build just the parts they use. Members are declared so that the engine is
// destroyed before the texts, art, store and backend it works with.
class ExploreRender : public ::testing::Test {
protected:
    // Builds from the bottom up: backend, saved record, art and texts, engine, kept objects, then
    // the scene. Later parts hold references or pointers to earlier ones, so the order matters. An
    // ASSERT that fails here ends Open(), not the calling test.
    void Open(bool dark, std::vector<std::string> owned) {
        backend_ = bk::testing::MakeHeadless(1080, 1920);
        ASSERT_NE(backend_, nullptr);
        // Shot() and Pixel() read the picture after its frame has ended, so the renderer has to
        // hold on to it.
        backend_->renderer().SetKeepLastFrame(true);
        Log::SetConsoleEnabled(false);
        SaveStoreOptions storeOptions;
        storeOptions.backgroundCheckpoint = false;
        store_ = std::make_unique<SaveStore>(root_.Path() / "save.db", storeOptions);
        UserData record;
        record.currentCoin = 1240;
        record.isDarkMode = dark;
        // The entry is for theme "1", the same one that PlayExplore() opens below.
        UserData::UnlockedExploreData entry("1");
        entry.unlockedElements = std::move(owned);
        record.unlockedExploreDatas = {entry};
        GameTool::SaveUserData(*store_, record);
        art_ = std::make_unique<UiArt>(&backend_->textures());
        texts_ = std::make_unique<Localization>(test::BinaryDir() / "assets/i18n", "English");
        engine_ = std::make_unique<Engine>(EngineOptions{2, 60});
        engine_->AddSystem(std::make_shared<AppFrameSystem>(*backend_));
        ui::UiSystem& ui = ui::UiSystem::Install(*engine_);
        // With input polling off, the backend feeds no pointer events to the interface, and the
        // tests drive the game through calls.
        ui::ConnectBackend(ui, *backend_, {.pollInput = false});
        manager_ = &Keep<GameManager>("GameManager", *store_);
        container_ = &Keep<DataContainter>("DataContainter");
        Keep<PopupManager>("PopupManager");
        engine_->StepFrames(1);
        manager_->isAdsEnable = false;
        const std::filesystem::path package = package_;
        // art_ and texts_ are read through this when the scene is built, so both must exist before
        // PlayExplore(). The package path is copied.
        engine_->RegisterScene("Explore", [this, package](Scene& scene) {
            BuildExploreGame(scene, {art_.get(), package, texts_.get()});
            ElementLanguage::Of(scene.engine()).ConnectLibrary(*texts_);
        });
        container_->PlayExplore("1");
        engine_->StepFrames(3);
        board_ = engine_->FindObjectOfType<GameController>();
        ASSERT_NE(board_, nullptr);
        // A few tiles on the board, as in play.
        const char* keys[] = {"E", "A", "F", "B", "G"};
        // Places the tiles in a zigzag, 160 apart and in two rows: the first at (220, 1180), the
        // second at (380, 1370), the third at (540, 1180). A key that the theme lacks, or a tile
        // that is not spawned, is passed over.
        for (int i = 0; i < 5; ++i)
            if (auto element = ExploreLoader::Instance()->IndexTable().Find(keys[i]))
                if (DragElement* tile =
                        board_->SpawnNewDragElement(keys[i], element->name, element->icon, false))
                    ui::RectOf(tile->gameObject())
                        .SetPosition(
                            board_->gui()->ScreenToBoard({220.0f + i * 160, 1180.0f + (i % 2) * 190}));
        // 90 frames let the board come to rest before pictures are taken.
        Seconds(1.5);
    }
    // The backend is disconnected while the engine still exists, since the interface system is
    // found through it. The check on engine_ covers a test that never called Open() and a second
    // call after a test has already torn down by hand.
    void TearDown() override {
        if (engine_) {
            ui::DisconnectBackend(*ui::UiSystem::Find(*engine_));
            engine_.reset();
        }
        Log::SetConsoleEnabled(true);
    }
    template <class T, class... A>
    T& Keep(const std::string& name, A&&... args) {
        GameObject& object = engine_->activeScene().CreateObject(name);
        T& component = object.AddComponent<T>(std::forward<A>(args)...);
        engine_->DontDestroyOnLoad(object);
        return component;
    }
    void Seconds(double s) { engine_->StepFrames(static_cast<int>(s * 60 + 0.5)); }
    void Shot(const std::string& name) {
        ASSERT_TRUE(backend_->renderer().SaveScreenshot(test::OutputDir("explore") / (name + ".png")));
    }
    // Screen points count y from the bottom and picture rows count from the top, so y is flipped:
    // screen y 1302 reads row 618.
    bk::Rgba8 Pixel(ui::Vector2 screen) const {
        return backend_->renderer()
            .ReadPixels({static_cast<int>(screen.x), static_cast<int>(1920 - screen.y), 1, 1})
            .At(0, 0);
    }
    // The sum of the three channels, from 0 to 765. Limits are written as 3 * level, so 3 * 150
    // stands for an average of 150 per channel.
    int Brightness(ui::Vector2 at) const {
        bk::Rgba8 p = Pixel(at);
        return p.r + p.g + p.b;
    }

    test::TempFolder root_;
    // Not constant, because the missing-picture test points it at packages of its own before
    // calling Open().
    std::filesystem::path package_ = test::BinaryDir() / "assets";
    std::unique_ptr<bk::Backend> backend_;
    std::unique_ptr<SaveStore> store_;
    std::unique_ptr<UiArt> art_;
    std::unique_ptr<Localization> texts_;
    std::unique_ptr<Engine> engine_;
    GameManager* manager_ = nullptr;
    DataContainter* container_ = nullptr;
    GameController* board_ = nullptr;
};

TEST_F(ExploreRender, TheBoardInLightMode) {
    Open(false, {"A", "B", "C", "D", "E", "F", "G"});
    Shot("explore_light");
    // The theme's frame shows its colour beside the board; the list's panel is light.
    EXPECT_GT(Brightness({12, 1302}), 3 * 150);
    // A point low on the screen, inside the element list. The dark-mode test samples the same two
    // points with limits on the other side.
    EXPECT_GT(Brightness({540, 60}), 3 * 180);
    auto* title = engine_->Find("Canvas/Title")->GetComponent<ui::Text>();
    EXPECT_EQ(title->text(), "Kitchen");
}

TEST_F(ExploreRender, TheBoardInDarkMode) {
    Open(true, {"A", "B", "C", "D", "E", "F", "G"});
    Shot("explore_dark");
    EXPECT_LT(Brightness({540, 60}), 3 * 90) << "the list's panel is dark";
    EXPECT_LT(Brightness({12, 1302}), 3 * 90) << "the theme's frame is dark";
}

TEST_F(ExploreRender, TheCompletionPopup) {
    // Eleven of the twelve elements are already owned, so a single new one completes the theme.
    Open(false, {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K"});
    ExploreController* explore = engine_->FindObjectOfType<ExploreController>();
    ASSERT_NE(explore, nullptr);
    explore->SpawnNewDragElement("L", false);  // the theme's last element
    // 156 frames, enough for the completion popup to have opened by itself.
    Seconds(2.6);
    ExplorePopupComplete* complete = engine_->FindObjectOfType<ExplorePopupComplete>();
    ASSERT_TRUE(complete->isOpening);
    Shot("explore_complete");
    const ui::Rect panel = complete->popup->ScreenBounds();
    // Sampled 30 pixels inside the panel's left edge at mid height. The bounds come from the popup
    // itself, so the point follows its layout.
    EXPECT_GT(Brightness({panel.xMin() + 30, panel.center().y}), 3 * 200);
    EXPECT_LT(Brightness({12, 60}), 3 * 150) << "the game behind is dimmed";
    // The 1240 coins from Open() plus a reward of 1000 for the finished theme.
    EXPECT_EQ(manager_->userData.currentCoin, 2240);
}

// Every theme of the catalogue names a picture of its own, and the package draws it.
TEST_F(ExploreRender, EveryThemeHasItsOwnPicture) {
    // The whole scene is not needed here, only a texture store for UiArt and the catalogue. The
    // local art object is gone before the backend is.
    backend_ = bk::testing::MakeHeadless(1080, 1920);
    ASSERT_NE(backend_, nullptr);
    UiArt art(&backend_->textures());
    const ListExploreThemeData catalogue =
        ListExploreThemeData::Load(package_ / ListExploreThemeData::kPackagePath);
    ASSERT_GE(catalogue.allThemeData.size(), 13u);
    std::set<std::string> pictures;
    for (const ExploreThemeData& theme : catalogue.allThemeData) {
        EXPECT_FALSE(theme.thumbnail.empty()) << theme.themeID;
        // insert() reports false for a name already in the set, so the second theme to use a
        // picture is the one named in the failure.
        EXPECT_TRUE(pictures.insert(theme.thumbnail).second) << theme.themeID << " shares its picture";
        EXPECT_TRUE(art.Sized(theme.thumbnail, {104, 104}).valid())
            << theme.themeID << ": " << theme.thumbnail;
    }
}

// The board's title shows the theme's picture; where the catalogue names a picture the package lacks,
// or a name that is no plain art name, the emoji on the theme's colour stands in and an error line
// names the picture.
TEST_F(ExploreRender, AMissingThemePictureLeavesTheEmojiAndSaysSo) {
    // Read once from the shipped package, before the loop replaces package_. Each case then edits
    // its own parsed copy.
    const std::string catalogue = test::ReadFile(package_ / ListExploreThemeData::kPackagePath);
    struct Case {
        const char* thumbnail;
        bool drawn;
    };
    // The third and fourth names point towards the kitchen picture that the first case draws, but
    // by a relative climb and a leading slash. They must fail because of their form, not because
    // the picture is absent.
    const Case cases[] = {{"themes/kitchen", true},
                          {"themes/nowhere", false},
                          {"../art/themes/kitchen", false},
                          {"/themes/kitchen", false},
                          {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thumbnail);
        // A package whose catalogue names the case's picture for theme "1".
        const std::filesystem::path package = root_.Path() / ("package" + std::to_string(&c - cases));
        std::filesystem::create_directories(package / "explore");
        // The theme files are copied unchanged, so the board itself loads and the thumbnail is the
        // only difference between the cases.
        std::filesystem::copy(test::BinaryDir() / "assets/ExploreData", package / "ExploreData",
                              std::filesystem::copy_options::recursive);
        auto list = nlohmann::json::parse(catalogue);
        for (auto& theme : list["allThemeData"])
            if (theme["themeID"] == "1")
                theme["thumbnail"] = c.thumbnail;
        test::WriteFile(package / ListExploreThemeData::kPackagePath, list.dump());
        package_ = package;
        // Set up before Open(), because the error line is written while the scene is being built.
        // Each case has its own capture, so an earlier case's error cannot satisfy a later one.
        LogCapture log;
        Open(false, {"A", "B", "C", "D"});
        GameObject& icon = *engine_->Find("Canvas/ThemeIcon");
        auto* image = icon.GetComponent<ui::Image>();
        ASSERT_NE(image, nullptr);
        GameObject* emoji = icon.Find("Emoji");
        // Checks both directions: a drawn picture must have no emoji child, and a missing one must
        // have it. The log check below is paired the same way.
        EXPECT_EQ(emoji == nullptr, c.drawn);
        EXPECT_EQ(log.Contains("Theme picture is missing", LogLevel::Error), !c.drawn);
        if (c.drawn) {
            EXPECT_TRUE(image->sprite().valid());
        } else {
            ASSERT_NE(emoji, nullptr);
            EXPECT_EQ(emoji->GetComponent<ui::Text>()->text(), "🍳");
            const ui::Color disc = image->color();
            const ui::Color theme = ExploreLoader::Instance()->currentThemeData()->themeColor;
            EXPECT_NEAR(disc.r, theme.r, 1e-3) << "on the theme's colour";
            EXPECT_NEAR(disc.g, theme.g, 1e-3);
            EXPECT_NEAR(disc.b, theme.b, 1e-3);
        }
        // Open() would replace the store and backend while the old engine still uses them, so each
        // case is taken down by hand first. The call made after the test then finds no engine.
        TearDown();
        backend_.reset();  // one renderer at a time
    }
}

// Every word of the board's header, bubble, hint, notice, completion and error panel is keyed in the
// sheets; the hint popup opens in the player's language (explore_hint.png).
TEST_F(ExploreRender, EveryWordOfTheBoardIsKeyedAndFollowsTheLanguage) {
    Open(false, {"A", "B", "C", "D"});
    std::vector<ui::Text*> shown;
    // Passing true includes inactive objects, since the popups are still closed at this point and
    // their words would otherwise be missed.
    for (const char* root : {"Canvas/Title", "Canvas/HintBubble", "Canvas/Popups"})
        for (ui::Text* text : engine_->Find(root)->GetComponentsInChildren<ui::Text>(true)) {
            bool element = false;  // element names go through the translator, not the sheets
            for (GameObject* at = &text->gameObject(); at && !element; at = at->parent())
                element = at->GetComponent<UIElement>() != nullptr;
            // Texts without an ASCII letter, such as plain counts, need no translation and are
            // left out. The unsigned char parameter matters, because isalpha() is undefined for
            // the negative values that UTF-8 bytes can have as plain char.
            if (!element && std::any_of(text->text().begin(), text->text().end(),
                                        [](unsigned char c) { return std::isalpha(c) != 0; }))
                shown.push_back(text);
        }
    // Guards the loops below, which would pass without checking anything if few or no texts were
    // collected.
    ASSERT_GT(shown.size(), 10u);
    for (ui::Text* text : shown) {
        auto* keyed = text->gameObject().GetComponent<LocalizationText>();
        ASSERT_NE(keyed, nullptr) << "not keyed: " << text->text();
        EXPECT_TRUE(texts_->HasKey(keyed->LocalizationKey)) << "no sheet has " << keyed->LocalizationKey;
    }
    // The language changes after the scene was built in English, so the existing texts have to
    // update themselves.
    texts_->SetCurrentLanguage("Spanish");
    engine_->FindObjectOfType<ExploreHint>()->OpenPopup();
    Seconds(0.4);
    Shot("explore_hint");
    int checked = 0;
    for (ui::Text* text : shown) {
        // Only texts on screen are compared: the title and the popup just opened. The closed
        // popups stay out of this check.
        if (!text->gameObject().activeInHierarchy())
            continue;
        EXPECT_EQ(text->text(),
                  texts_->Get(text->gameObject().GetComponent<LocalizationText>()->LocalizationKey));
        ++checked;
    }
    EXPECT_GE(checked, 4) << "the title and the hint's words";
    // A literal word, because the loop above compares the text with the library's own answer and
    // would not notice a library still giving English.
    EXPECT_EQ(engine_->Find("Canvas/Title")->GetComponent<ui::Text>()->text(), "Cocina");
}

}  // namespace
}  // namespace el
