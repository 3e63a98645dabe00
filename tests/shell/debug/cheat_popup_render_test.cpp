// The tester's popup as the game places it, drawn by the headless backend with the game's art and
// written to test-output/shell/cheat_popup.png.
#include <gtest/gtest.h>

#include "platform/backend/backend.h"
#include "platform/core/engine.h"
#include "platform/ui/backend_bridge.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "shell/debug/cheat_manager.h"
#include "shell/debug/cheat_popup_builder.h"
#include "shell/helpers/ui_art.h"
#include "tests/platform/backend/backend_fixture.h"
#include "tests/support/files.h"

namespace el {
namespace {

namespace bk = el::backend;

TEST(CheatPopupRender, ShowsItsControlsOverTheGame) {
    auto backend = bk::testing::MakeHeadless(1080, 1920);
    ASSERT_TRUE(backend);
    {
        // The inner block ends the engine's life while the backend, declared outside, still
        // exists.
        Engine engine{EngineOptions{1, 60}};
        ui::UiSystem& ui = ui::UiSystem::Install(engine);
        ui::ConnectBackend(ui, *backend);
        UiArt art(&backend->textures());
        CheatManager& cheats = BuildCheatPopup(engine.activeScene(), art, true);
        for (int i = 0; i < 3; ++i) {
            // The frame must begin before the engine steps, since the step draws into it. Black is
            // the background that the brightness check below relies on.
            backend->renderer().BeginFrame(bk::Color::Black());
            engine.StepFrames(1);
        }
        ASSERT_TRUE(cheats.isOpen());
        ASSERT_TRUE(backend->renderer().ReadPixels().SavePng(test::OutputDir("shell") / "cheat_popup.png"));

        // The panel is drawn (light, not the black under it) and carries its six rows and the close button.
        auto panel = ui::RectOf(*cheats.gameObject().Find("Popup/Canvas/Panel")).ScreenBounds();
        // Screen bounds count y from the bottom and pixel rows count from the top, hence 1920
        // minus y: a centre at y = 1000 is read from row 920. The sample lies 40 pixels inside the
        // left edge, at mid-height.
        bk::Rgba8 paper = backend->renderer()
                              .ReadPixels({static_cast<int>(panel.xMin() + 40),
                                           static_cast<int>(1920 - panel.center().y), 1, 1})
                              .At(0, 0);
        EXPECT_GT(paper.r, 200);
        EXPECT_GT(paper.g, 200);
        for (const char* row :
             {"ads_break_on", "ad_native_bigsize_on", "explore_mode_v3", "capping_ad_break_home",
              "capping_ad_break_explore", "audio_ads_after_inter", "Close"}) {
            // Rows are found by object name, so renaming one in the builder, or moving it out of
            // Body, fails the test.
            GameObject* object = cheats.gameObject().Find(std::string("Popup/Canvas/Panel/Body/") + row);
            ASSERT_NE(object, nullptr) << row;
            auto bounds = ui::RectOf(*object).ScreenBounds();
            EXPECT_TRUE(panel.Contains(bounds.center())) << row << " lies outside the panel";
        }
        // The link is cut while both the UI system and the backend are still alive.
        ui::DisconnectBackend(ui);
    }
}

}  // namespace
}  // namespace el
