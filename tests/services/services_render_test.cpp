// The rating dialog, the feedback page, the update message, the connection-required message and the
// no-internet overlay drawn in the game's art by the headless backend. The frames are written to
// test-output/services/ for a look and checked with pixel probes.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_host.h"
#include "platform/backend/backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/sdk/device_services.h"
#include "platform/sdk/localization.h"
#include "platform/sdk/network_reachability.h"
#include "platform/ui/backend_bridge.h"
#include "platform/ui/ui_system.h"
#include "services/client/game_utils.h"
#include "services/connectivity/panel_no_internet.h"
#include "services/rating/quor_dialog_builder.h"
#include "services/rating/rate_controller.h"
#include "shell/helpers/ui_art.h"
#include "shell/helpers/ui_build.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace el {
namespace {
namespace fs = std::filesystem;
namespace bk = el::backend;

// Brightness from 0 to 255 in whole numbers, with green weighing most: pure red gives 255 * 3 / 10
// = 76, white gives 255.
int Luma(bk::Rgba8 c) {
    return (c.r * 3 + c.g * 6 + c.b) / 10;
}

TEST(ServicesRender, TheDialogsAndTheOverlay) {
    // Declared first so the folder is deleted last, after the backend and the texts that read from
    // it are gone.
    test::TempFolder root;
    const fs::path package = root / "package";
    fs::create_directories(package);
    for (const char* folder : {"art", "i18n"})
        fs::copy(test::SourceDir() / "assets" / folder, package / folder, fs::copy_options::recursive);
    Log::SetConsoleEnabled(false);
    auto backend = bk::Backend::CreateHeadless(1080, 1920, package);
    ASSERT_NE(backend, nullptr);
    // Pictures and probes are taken after StepFrames has returned, so the last frame must still be
    // there.
    backend->renderer().SetKeepLastFrame(true);
    UiArt art(&backend->textures());
    Localization texts(package / "i18n");
    DeviceServices device{Settings()};
    NetworkReachability reachability{Settings()};
    // The network counts as present from the start, so the overlay does not cover the dialogs'
    // pictures.
    reachability.SetOverride(Reachability::ViaLocalAreaNetwork);
    const fs::path out = test::OutputDir("services");

    // Declared after the art, the texts, the device and the reachability, so it is destroyed
    // before them: its components hold pointers to these.
    Engine engine(EngineOptions{2, 60});
    engine.AddSystem(std::make_shared<AppFrameSystem>(*backend));
    ui::UiSystem& ui = ui::UiSystem::Install(engine);
    ui::ConnectBackend(ui, *backend, {.pollInput = false});
    // A bright screen under the dialogs, so the dimming shows.
    auto& screen = engine.activeScene().CreateObject("Screen");
    BuildCanvas(screen, 0);
    UiImage(UiFill(screen, "Background"), {}, palette::kMainBackground);
    QuorDialogLinks links{&art, &texts, &device};
    engine.activeScene()
        .CreateObject("DialogTemplate")
        .AddComponent<DialogTemplate>(
            [links](GameObject& r) -> PopupController& { return BuildQuorDialog(r, links); });
    auto& overlayObject = engine.activeScene().CreateObject("PanelNoInternet");
    PanelNoInternet& overlay = BuildPanelNoInternet(overlayObject, {&art, &texts, &reachability, &device});
    engine.StepFrames(2);

    // Lets twenty frames pass, a third of a second at 60 a second, and saves the last one. The
    // probes read that same frame, so they come after it.
    auto shoot = [&](const char* name) {
        engine.StepFrames(20);
        EXPECT_TRUE(backend->renderer().SaveScreenshot(out / name)) << name;
    };
    auto pixel = [&](int x, int y) { return backend->renderer().ReadPixels({x, y, 1, 1}).At(0, 0); };

    using T = PopupController::PopupType;
    struct Page {
        const char* file;
        T type;
        const char* language;
    };
    for (const Page& p :
         {Page{"rating.png", T::RATE, "English"}, Page{"rating_ja.png", T::RATE, "Japanese"},
          Page{"feedback.png", T::SIMPLE, "English"}, Page{"update.png", T::UPDATE, "English"},
          Page{"update_ru.png", T::UPDATE, "Russian"},
          Page{"connection_required.png", T::CONNECTION_REQUIRED, "English"}}) {
        // Set before the dialog is opened, so its texts are built in this language.
        texts.SetCurrentLanguage(p.language);
        PopupController* dialog = GameUtils::ShowDialog(engine, p.type);
        ASSERT_NE(dialog, nullptr);
        // The index counts from zero, so three stars are lit. One more would submit at once and
        // close the dialog before the picture.
        if (p.type == T::RATE)
            dialog->gameObject().GetComponent<RateController>()->OnRateItemClick(2);
        shoot(p.file);
        // Dimmed at the edge, a white panel in the middle.
        EXPECT_LT(Luma(pixel(20, 960)), 140) << p.file;
        // The probes leave a gap between 140 and 200, so small changes in the art do not fail them
        // while a missing panel or missing dimming does.
        EXPECT_GT(Luma(pixel(200, 620)), 200) << p.file;
        // Closed and stepped once, so the next page is not drawn over this one.
        dialog->OnClose();
        engine.StepFrames(1);
    }

    texts.SetCurrentLanguage("English");
    // Nothing calls the overlay itself: it has to notice the lost network while the frames run.
    reachability.SetOverride(Reachability::NotReachable);
    shoot("no_internet.png");
    EXPECT_TRUE(overlay.IsShow());
    EXPECT_LT(Luma(pixel(20, 960)), 140);
    reachability.SetOverride(Reachability::ViaLocalAreaNetwork);
    engine.StepFrames(2);
    shoot("no_overlay.png");
    // The pixel that was dark under the dialogs and the overlay is bright now, which shows that
    // the darkness came from them and not from the background.
    EXPECT_GT(Luma(pixel(20, 960)), 200);
}

}  // namespace
}  // namespace el
