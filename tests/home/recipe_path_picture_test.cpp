// The recipe popup's picture: fetched from the element-image address, decoded on a worker, kept in
// the data folder and read from there the next time; a failed, refused or oversized one leaves the
// emoji in its place with the spinner stopped.
#include <atomic>
#include <map>

#include "platform/backend/backend.h"
#include "platform/net/http_client.h"
#include "platform/ui/image.h"
#include "shell/helpers/ui_art.h"
#include "tests/home/library_fixture.h"
#include "tests/platform/net/local_http_server.h"

namespace el::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWaterFile = "1f4a7.png";  // the emoji of Water, "B" in the fixture

// Goes through a real file so that the served bytes are a genuine PNG, the same kind of data the
// popup has to decode.
std::string Png(int width, int height) {
    TempFolder folder;
    backend::PixelImage picture(width, height, {40, 120, 220, 255});
    EXPECT_TRUE(picture.SavePng(folder / "p.png"));
    return ReadFile(folder / "p.png");
}

class RecipePicture : public HomeTest {
protected:
    void TearDown() override {
        // The client was built on the engine's main queue, so it goes before the base fixture
        // takes the engine down.
        http_.reset();
        HomeTest::TearDown();
        // The route's handler captures this fixture. Members are destroyed in reverse order, so
        // without this reset the server would outlive served_ and requests_, which its handler
        // uses.
        server_.reset();
    }

    // "Main" with pictures served from the local server under /icons/ (https asked for when `https`).
    void StartServed(bool httpsOnly = false) {
        // A test may call this once per case, so the client of the previous run is dropped before
        // the engine it was built on, as in TearDown.
        http_.reset();
        Reset();
        server_ = std::make_unique<LocalHttpServer>();
        // Group 1 of the pattern is whatever follows /icons/, so a request for /icons/1f4a7.png
        // looks up "1f4a7.png" in served_. The tests fill served_ before the popup asks for a
        // picture.
        server_->Routes().Get(R"(/icons/(.*))",
                              [this](const httplib::Request& request, httplib::Response& reply) {
                                  // Counted before the lookup, so a request answered with 404
                                  // counts too and zero means that the server was not asked at
                                  // all.
                                  ++requests_;
                                  auto found = served_.find(request.matches[1]);
                                  if (found == served_.end()) {
                                      reply.status = 404;
                                      return;
                                  }
                                  reply.set_content(found->second, "image/png");
                              });
        server_->Start();
        // The backend and the art are made together on the first call and kept for later ones,
        // since art_ holds a pointer to this backend's textures.
        if (!backend_) {
            backend_ = backend::Backend::CreateHeadless(64, 64, SourceDir() / "assets");
            ASSERT_NE(backend_, nullptr);
            art_ = std::make_unique<UiArt>(&backend_->textures());
        }
        const std::string base = server_->Url("/icons/");
        Start({.owned = {"B", "C", "D", "E"},
               .save = [base](SaveStore& store) { store.Save("RemoteVariable_icon_storage_link", base); },
               .services =
                   [this](Engine& engine, AppServices& services) {
                       http_ = std::make_unique<HttpClient>(engine.mainQueue());
                       services.http = http_.get();
                       services.art = art_.get();
                       services.dataDir = root_ / "persistent";
                   }});
        // Small limits, set once the popup exists, so that modest test data can break them: 65536
        // bytes and 512 pixels a side.
        recipe_->httpsOnly = httpsOnly;
        recipe_->maxPictureBytes = 64 * 1024;
        recipe_->maxPictureSide = 512;
    }
    fs::path Kept() const { return root_ / "persistent" / "icons" / kWaterFile; }
    bool Spinning() { return Object("Canvas/RecipePopup/Canvas/Panel/Body/Picture/Loading").activeSelf(); }
    bool EmojiShown() { return Object("Canvas/RecipePopup/Canvas/Panel/Body/Picture/Emoji").activeSelf(); }
    // Shows Water's recipe and waits until the picture came or the spinner stopped.
    void ShowWater() {
        // The result of StepUntil is not checked here, so a timeout shows up in the caller's
        // checks. If the spinner never starts, as with a refused address, the wait ends at once.
        recipe_->DetailElement("B");
        StepUntil([&] { return !Spinning(); }, 3000);
        Step(2);
    }

    std::unique_ptr<LocalHttpServer> server_;
    std::map<std::string, std::string> served_;
    // Atomic because the handler counts on the server's side while the test reads it.
    std::atomic<int> requests_{0};
    std::unique_ptr<backend::Backend> backend_;
    std::unique_ptr<UiArt> art_;
    std::unique_ptr<HttpClient> http_;
};

TEST_F(RecipePicture, IsFetchedOnceThenReadFromTheDataFolder) {
    served_[kWaterFile] = Png(96, 80);
    StartServed();
    recipe_->DetailElement("B");
    // Checked before any frame is stepped: the spinner and the emoji are up as soon as
    // DetailElement returns.
    EXPECT_TRUE(Spinning());
    EXPECT_TRUE(EmojiShown()) << "the emoji stands in until the picture is there";
    ASSERT_TRUE(StepUntil([&] { return recipe_->pictureShown(); }, 3000));
    EXPECT_FALSE(Spinning());
    EXPECT_FALSE(EmojiShown());
    EXPECT_EQ(recipe_->detailImage->sprite().texture.width(), 96);
    EXPECT_EQ(ReadFile(Kept()), served_[kWaterFile]) << "kept as received";
    EXPECT_EQ(requests_, 1);

    recipe_->ClosePopup();
    Seconds(0.4);
    ShowWater();
    EXPECT_TRUE(recipe_->pictureShown());
    EXPECT_EQ(requests_, 1) << "read from the data folder";
}

TEST_F(RecipePicture, AFailedOrRefusedPictureLeavesTheEmoji) {
    struct Case {
        const char* what;
        std::optional<std::string> served;  // none: 404
        const char* logged;
    };
    // Each body breaks one rule: 600 x 4 is small in bytes but wider than 512, 100 * 1024 = 102400
    // bytes is over 65536, and 2000 bytes of 'x' pass the byte limit and fail only at decoding.
    const Case cases[] = {
        {"not found", std::nullopt, "Image download fail: "},
        {"too many pixels", Png(600, 4), "Image download fail: too large: 600 x 4"},
        {"too many bytes", std::string(100 * 1024, 'x'), "Image download fail: "},
        {"no picture", std::string(2000, 'x'), "Image download fail: not a PNG"},
    };
    for (const Case& c : cases) {
        // Drops the previous case's body; with no entry the handler answers 404.
        served_.clear();
        if (c.served)
            served_[kWaterFile] = *c.served;
        // A new capture for each case, so a warning from an earlier one cannot satisfy the check
        // below.
        LogCapture log;
        StartServed();
        ShowWater();
        EXPECT_FALSE(Spinning()) << c.what;
        EXPECT_TRUE(EmojiShown()) << c.what;
        EXPECT_FALSE(recipe_->pictureShown()) << c.what;
        EXPECT_FALSE(fs::exists(Kept())) << c.what << ": nothing kept";
        EXPECT_TRUE(log.Contains(c.logged, LogLevel::Warning)) << c.what;
    }
}

TEST_F(RecipePicture, OnlyAnHttpsAddressIsAskedFor) {
    served_[kWaterFile] = Png(32, 32);
    LogCapture log;
    // The local server speaks plain http, so its address must be refused, and before a request
    // leaves: requests_ stays 0.
    StartServed(/*httpsOnly=*/true);
    ShowWater();
    EXPECT_EQ(requests_, 0);
    EXPECT_TRUE(EmojiShown());
    EXPECT_FALSE(Spinning());
    EXPECT_TRUE(
        log.Contains("Element picture not asked for, icon_storage_link is no https address: 1f4a7.png",
                     LogLevel::Warning));
    EXPECT_FALSE(log.Contains("127.0.0.1")) << "log lines never hold the address";
}

// A kept file that does not decode is dropped, and the next showing fetches the picture again.
TEST_F(RecipePicture, ADamagedKeptPictureIsFetchedAgain) {
    served_[kWaterFile] = Png(32, 32);
    StartServed();
    // Nothing has been fetched yet, so the folder may not exist and is made by hand.
    fs::create_directories(Kept().parent_path());
    ASSERT_TRUE(WriteFile(Kept(), "damaged"));
    LogCapture log;
    ShowWater();
    EXPECT_TRUE(EmojiShown());
    EXPECT_FALSE(fs::exists(Kept()));
    // The showing that finds the damaged file does not turn to the network itself; it ends with
    // the emoji, and only the next one asks the server.
    EXPECT_EQ(requests_, 0);
    recipe_->ClosePopup();
    Seconds(0.4);
    ShowWater();
    EXPECT_TRUE(recipe_->pictureShown());
    EXPECT_EQ(requests_, 1);
}

// A picture still on its way when another element is shown never lands on it.
TEST_F(RecipePicture, ALatePictureOfTheLastElementIsDropped) {
    served_[kWaterFile] = Png(32, 32);
    StartServed();
    // Starts Water's fetch and leaves it under way; no frame is stepped before the next element
    // takes over.
    recipe_->DetailElement("B");
    recipe_->DownloadIcon("Fire", "");  // the next element, with nothing to fetch
    // Gives Water's reply time to come in, as otherwise the checks could pass merely because
    // nothing had arrived yet.
    Seconds(1);
    EXPECT_FALSE(recipe_->pictureShown());
    EXPECT_FALSE(Spinning());
}

}  // namespace
}  // namespace el::test
