/*
 * The popup for changing remote values is assembled here from code, row by row, and wired to one
 * CheatManager. The root stays inactive while the canvas, frame, component, rows and close button
 * are put together, and is activated last. Each row is given a getter and a setter; its buttons
 * change the manager through them and then refresh the row's own label. The callbacks hold Ref
 * handles and look them up at each click, so they do nothing once the manager is gone.
 */
#include "shell/debug/cheat_popup_builder.h"

#include <functional>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/debug/cheat_manager.h"
#include "shell/helpers/ui_art.h"
#include "shell/helpers/ui_build.h"

namespace el {
namespace {

// Height of one row's slot; the row itself is 10 units shorter, which leaves the gap between
// neighbours.
constexpr float kRowHeight = 110;
constexpr int kSortingOrder = 900;  // above every game canvas and popup

// Places a row by its slot number and gives it a label on the left. The half added to index aims
// at the middle of the slot: row 0 sits at y = -55 and row 5 at y = -605, measured from the top of
// the body. Two rows with the same index would overlap.
ui::RectTransform& Row(ui::RectTransform& body, int index, const std::string& name,
                       const std::string& label) {
    auto& row =
        UiBox(body.gameObject(), name, {0.5f, 1}, {0, -kRowHeight * (index + 0.5f)}, {800, kRowHeight - 10});
    auto& text = UiBox(row.gameObject(), "Label", {0, 0.5f}, {235, 0}, {470, kRowHeight - 10});
    UiText(text, label, {32, palette::kSoftInk, ui::TextAnchor::MiddleLeft, true});
    return row;
}

// A switch: a button whose label shows the value and flips it.
void FlagRow(ui::RectTransform& body, UiArt& art, CheatManager& cheats, int index, const std::string& name,
             std::function<bool(const CheatManager&)> get, std::function<void(CheatManager&, bool)> set) {
    auto& row = Row(body, index, name, name);
    auto& box = UiBox(row.gameObject(), "Switch", {1, 0.5f}, {-110, 0}, {200, 90});
    ui::Button& button = UiButton(box, art, "button_green", get(cheats) ? "On" : "Off", 40);
    Ref<CheatManager> ref = cheats.SelfRef<CheatManager>();
    // The text is dereferenced without a check, so UiButton has to have created one under the box
    // by now.
    Ref<ui::Text> label = box.gameObject().GetComponentInChildren<ui::Text>(true)->SelfRef<ui::Text>();
    // The getter and setter are copied into the callback because it outlives this call.
    button.onClick.Add([ref, label, get, set] {
        CheatManager* c = ref.get();
        if (c == nullptr)
            return;
        set(*c, !get(*c));
        // The label is read back through get after the change, so it shows the stored value and
        // not the one asked for.
        if (ui::Text* t = label.get())
            t->SetText(get(*c) ? "On" : "Off");
    });
}

// A number with a minus and a plus on either side.
void NumberRow(ui::RectTransform& body, UiArt& art, CheatManager& cheats, int index, const std::string& name,
               std::function<int(const CheatManager&)> get, std::function<void(CheatManager&, int)> set) {
    // The variable's name serves both as the object name and as the visible label.
    auto& row = Row(body, index, name, name);
    auto& valueBox = UiBox(row.gameObject(), "Value", {1, 0.5f}, {-160, 0}, {120, 90});
    ui::Text& value = UiText(valueBox, std::to_string(get(cheats)),
                             {40, palette::kInk, ui::TextAnchor::MiddleCenter, true});
    Ref<CheatManager> ref = cheats.SelfRef<CheatManager>();
    Ref<ui::Text> valueRef = value.SelfRef<ui::Text>();
    // One pass builds each button: -1 gives the minus at x = -270 and 1 the plus at x = -50, both
    // 110 units from the value at x = -160. The step is captured by value, so each callback keeps
    // its own.
    for (int step : {-1, 1}) {
        auto& box = UiBox(row.gameObject(), step < 0 ? "Minus" : "Plus", {1, 0.5f},
                          {step < 0 ? -270.0f : -50.0f, 0}, {90, 90});
        ui::Button& button = UiButton(box, art, "button_gray", step < 0 ? "-" : "+", 44);
        button.onClick.Add([ref, valueRef, get, set, step] {
            CheatManager* c = ref.get();
            if (c == nullptr)
                return;
            set(*c, get(*c) + step);
            if (ui::Text* t = valueRef.get())
                t->SetText(std::to_string(get(*c)));
        });
    }
}

}  // namespace

// Returns the manager by reference while the scene's object owns it. With `shipped` false, or when
// another manager already holds the place, waking asks the engine to destroy this one, so the
// reference must not be kept in those cases.
CheatManager& BuildCheatPopup(Scene& scene, UiArt& art, bool shipped) {
    GameObject& root = scene.CreateObject("CheatManager");
    root.SetActive(false);  // wakes once its scene data is set
    BuildCanvas(root, kSortingOrder);
    PopupFrame frame = BuildPopupFrame(root, "Popup", art, {900, 1120}, "Remote values");
    frame.panel->SetLocalScale({1, 1, 1});  // its own open shows the panel as it stands, no scale-in
    CheatManager& cheats = root.AddComponent<CheatManager>(shipped);
    // Opening and closing act on this group, so it has to be set before the root is activated.
    cheats.canvas = frame.group->SelfRef<ui::CanvasGroup>();

    using C = CheatManager;
    // The second argument from the right reads the field and the last one writes it; the index is
    // the row's slot from the top, 0 to 5 over the six calls.
    FlagRow(
        *frame.body, art, cheats, 0, "ads_break_on", [](const C& c) { return c.ads_break_on; },
        [](C& c, bool v) { c.ChangeAdsBreak(v); });
    FlagRow(
        *frame.body, art, cheats, 1, "ad_native_bigsize_on",
        [](const C& c) { return c.ad_native_bigsize_on; }, [](C& c, bool v) { c.ChangeNativeOn(v); });
    FlagRow(
        *frame.body, art, cheats, 2, "explore_mode_v3", [](const C& c) { return c.explore_mode_v3; },
        [](C& c, bool v) { c.ChangeExploreV3(v); });
    NumberRow(
        *frame.body, art, cheats, 3, "capping_ad_break_home",
        [](const C& c) { return static_cast<int>(c.capping_ad_break_home); },
        [](C& c, int v) { c.ChangeCappingHome(v); });
    NumberRow(
        *frame.body, art, cheats, 4, "capping_ad_break_explore",
        [](const C& c) { return static_cast<int>(c.capping_ad_break_explore); },
        [](C& c, int v) { c.ChangeCappingExplore(v); });
    NumberRow(
        *frame.body, art, cheats, 5, "audio_ads_after_inter",
        [](const C& c) { return static_cast<int>(c.audio_ads_after_inter); },
        [](C& c, int v) { c.ChangeAuioAdsInter(v); });

    auto& closeBox = UiBox(frame.body->gameObject(), "Close", {0.5f, 0}, {0, 70}, {360, 120});
    ui::Button& close = UiButton(closeBox, art, "button_green", "Close");
    Ref<CheatManager> ref = cheats.SelfRef<CheatManager>();
    close.onClick.Add([ref] {
        if (CheatManager* c = ref.get())
            c->ClosePopup();
    });

    // Activation comes last because it wakes the manager, which may then open the popup or remove
    // it.
    root.SetActive(true);
    return cheats;
}

}  // namespace el
