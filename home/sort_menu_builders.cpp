/*
 * Builds the sort menu in code: a framed panel with two order buttons, wired to a PopupSort on the
 * frame's root. The English texts are set first and then given translation keys, the buttons call
 * back into the menu through a checked reference, and the panel is registered for dark-mode
 * recolouring.
 */
#include "home/sort_menu_builders.h"

#include "home/sort_menu_popup.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/helpers/ui_art.h"
#include "shell/helpers/ui_build.h"
#include "shell/widgets/localization_text.h"

namespace el {
namespace {

// An object without a text is skipped, so no translation component is added where it would have
// nothing to write to.
void Keyed(GameObject& object, const char* key, Localization* texts) {
    if (object.GetComponent<ui::Text>() == nullptr)
        return;
    auto& keyed = object.AddComponent<LocalizationText>();
    keyed.LocalizationKey = key;
    keyed.library = texts;
}

}  // namespace

PopupSort& BuildSortMenu(GameObject& parent, std::string name, UiArt& art, DarkModeController& dark,
                         Localization* texts) {
    PopupFrame frame = BuildPopupFrame(parent, std::move(name), art, {760, 620}, "Sort by");
    PopupSort& menu = frame.root->AddComponent<PopupSort>();
    menu.canvas = frame.group->SelfRef<ui::CanvasGroup>();
    menu.popup = frame.panel->SelfRef<ui::RectTransform>();
    GameObject& body = frame.body->gameObject();
    ui::RectTransform& time = UiBox(body, "Time", {0.5f, 1}, {0, -80}, {560, 140});
    ui::Button& timeButton = UiButton(time, art, "button_blue", "Newest first", 50);
    // The boxes are 140 high and 170 apart, which leaves a gap of 30 between them.
    ui::RectTransform& byName = UiBox(body, "Name", {0.5f, 1}, {0, -250}, {560, 140});
    ui::Button& nameButton = UiButton(byName, art, "button_green", "A to Z", 50);
    Keyed(frame.title->gameObject(), kSortTitleKey, texts);
    // The caption is found by the child name "Label", so renaming that child in UiButton means
    // changing these lookups too.
    Keyed(*time.gameObject().Find("Label"), kSortTimeKey, texts);
    Keyed(*byName.gameObject().Find("Label"), kSortNameKey, texts);
    menu._timeBtn = timeButton.SelfRef<ui::Button>();
    menu._nameBtn = nameButton.SelfRef<ui::Button>();
    // The listeners capture this reference, not `menu`, so a tap after the menu is destroyed finds
    // null and does nothing.
    Ref<PopupSort> ref = menu.SelfRef<PopupSort>();
    timeButton.onClick.Add([ref] {
        if (PopupSort* m = ref.get())
            m->SortByTime();
    });
    nameButton.onClick.Add([ref] {
        if (PopupSort* m = ref.get())
            m->SortByName();
    });
    // A tap beside the panel closes the menu.
    if (GameObject* backdrop = frame.group->gameObject().Find("Backdrop")) {
        ui::Button& away = backdrop->AddComponent<ui::Button>();
        // The backdrop is a button just for its tap; with no transition it shows no press effect
        // across the screen.
        away.transition = ui::Selectable::Transition::None;
        away.onClick.Add([ref] {
            if (PopupSort* m = ref.get())
                m->ClosePopup();
        });
    }
    if (auto* panelImage = frame.panel->GetComponent<ui::Image>())
        dark.frames.push_back({panelImage->SelfRef<ui::Graphic>(), ui::Color::White(), dark_palette::kPanel});
    return menu;
}

}  // namespace el
