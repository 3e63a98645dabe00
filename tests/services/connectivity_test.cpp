// The no-internet overlay following the reachability frame by frame, its button, and the taps it
// keeps from the screen under it.
#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "services/connectivity/panel_no_internet.h"
#include "shell/helpers/ui_build.h"
#include "tests/services/services_fixture.h"

namespace el {
namespace {

// Checks the overlay alone in a bare scene, without the rest of the game. Each test builds it
// through Overlay, changes the network by an override on reachability_, steps a frame and looks at
// what is shown. The overlay reads the same reachability_ through a pointer, so nothing has to
// tell it about a change, but a frame must pass before the result can be seen.
class OverlayTest : public test::ServicesTest {
protected:
    // The registry is spawned before the overlay, and the network is set to reachable before the
    // build, so the overlay's first frame finds it online. The scene owns the object behind the
    // returned reference.
    PanelNoInternet& Overlay(bool withPopups = true) {
        if (withPopups)
            Spawn<PopupManager>("PopupManager", nullptr);
        reachability_.SetOverride(Reachability::ViaLocalAreaNetwork);
        auto& object = engine().activeScene().CreateObject("PanelNoInternet");
        return BuildPanelNoInternet(object, {&art_, nullptr, &reachability_, &Device()});
    }

    NetworkReachability reachability_{Settings()};
};

TEST_F(OverlayTest, FollowsTheReachabilityEveryFrame) {
    PanelNoInternet& overlay = Overlay();
    Frames(1);
    PopupManager& popups = *PopupManager::Instance();
    // The first row keeps the overlay hidden and still expects "Home_Screen", so the registry's
    // location is settled before the table starts.
    popups.ReturnLastPopup();
    EXPECT_FALSE(overlay.IsShow());
    struct Step {
        Reachability reachability;
        bool shown;
        const char* location;
    };
    // Both kinds of network count as online. The two offline rows in a row check that staying
    // offline does not record the popup twice: a single online frame after them must lead back to
    // "Home_Screen". The last two rows check that the cycle can be repeated.
    for (const Step& s : {Step{Reachability::ViaCarrierDataNetwork, false, "Home_Screen"},
                          Step{Reachability::NotReachable, true, "Popup_No_Internet"},
                          Step{Reachability::NotReachable, true, "Popup_No_Internet"},
                          Step{Reachability::ViaLocalAreaNetwork, false, "Home_Screen"},
                          Step{Reachability::NotReachable, true, "Popup_No_Internet"},
                          Step{Reachability::ViaCarrierDataNetwork, false, "Home_Screen"}}) {
        reachability_.SetOverride(s.reachability);
        Frames(1);
        EXPECT_EQ(overlay.IsShow(), s.shown);
        EXPECT_EQ(overlay._content.get()->activeSelf(), s.shown);
        // An unset location turns into an empty string, which fails as an ordinary mismatch.
        EXPECT_EQ(popups.currentPopup.value_or(""), s.location);
        // Not a popup of the registry: play goes on under it.
        EXPECT_FALSE(popups.HasPopupOpening());
    }
}

TEST_F(OverlayTest, WorksWithoutThePopupRegistry) {
    // Showing and hiding both report to the registry when there is one, so both are run here with
    // none spawned.
    PanelNoInternet& overlay = Overlay(false);
    reachability_.SetOverride(Reachability::NotReachable);
    Frames(1);
    EXPECT_TRUE(overlay.IsShow());
    reachability_.SetOverride(Reachability::ViaLocalAreaNetwork);
    Frames(1);
    EXPECT_FALSE(overlay.IsShow());
}

TEST_F(OverlayTest, TheButtonOpensTheWifiSettingsAndTheScreenUnderItGetsNoTaps) {
    // A button of the screen beneath, right where the overlay's panel sits.
    auto& below = engine().activeScene().CreateObject("Screen");
    BuildCanvas(below, 0);
    // At 1080 by 1920 around the centre, the button lies under the overlay's panel, so a tap that
    // got through would raise pressed.
    auto& box = UiBox(below, "Button", {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    auto& image = UiImage(box, {}, ui::Color::White());
    auto& button = box.gameObject().AddComponent<ui::Button>();
    button.targetGraphic = image.SelfRef<ui::Graphic>();
    int pressed = 0;
    button.onClick.Add([&] { ++pressed; });

    PanelNoInternet& overlay = Overlay();
    reachability_.SetOverride(Reachability::NotReachable);
    Frames(2);
    ASSERT_TRUE(overlay.IsShow());
    Tap(overlay.gameObject(), "Content");
    EXPECT_EQ(pressed, 0);
    Tap(overlay.gameObject(), "Content/Panel/Button");
    auto opened = Device().Calls().Of("OpenSettingsScreen");
    // Exactly one call after two taps also shows that the tap on the backdrop did not open the
    // settings.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].args["action"], "android.settings.WIFI_SETTINGS");

    // A settings screen that cannot open changes nothing but a log line.
    Device().SetSettingsScreenError("no activity");
    Tap(overlay.gameObject(), "Content/Panel/Button");
    EXPECT_TRUE(overlay.IsShow());
    EXPECT_EQ(pressed, 0);

    reachability_.SetOverride(Reachability::ViaLocalAreaNetwork);
    Frames(1);
    // The same button now answers, which proves that the zeros above came from the overlay and not
    // from a button that never worked.
    Tap(below, "Button");
    EXPECT_EQ(pressed, 1);
}

}  // namespace
}  // namespace el
