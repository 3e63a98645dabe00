/*
 * Builds the language popup and the download indicator on one canvas and wires their components
 * together. The popup receives a template that makes one row for each call, while the indicator is
 * built at once and handed its bar, texts and popup. Callbacks hold refs to their targets and
 * shared copies of the art, so they do not depend on the builder's arguments staying alive. The
 * localization library is passed on as a plain pointer, so it must outlive the texts that use it.
 */
#include "home/language/language_builders.h"

#include <memory>

#include "home/language/download_handle.h"
#include "home/language/language_popup.h"
#include "platform/core/game_object.h"
#include "platform/kit/ui_tweens.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/helpers/ui_art.h"
#include "shell/helpers/ui_build.h"
#include "shell/widgets/localization_text.h"

namespace el {
namespace {

using ui::Color;

// Rows repeat every 124 + 10 = 134 units. The popup's height is computed from the same two
// constants, so changing either one moves the rows and resizes the panel together.
constexpr float kRowHeight = 124;
constexpr float kRowGap = 10;
constexpr Color kCheckOn = Color::Hex(0x34C46A);

// The component is added even when `texts` is null; it then carries the key with no library.
void Keyed(ui::Text& text, const char* key, Localization* texts) {
    auto& keyed = text.gameObject().AddComponent<LocalizationText>();
    keyed.LocalizationKey = key;
    keyed.library = texts;
}

// The row's number is the count of children the holder has before this row is added, so the holder
// should contain nothing but rows. The third row gets index 2, the name "Language2" and a top edge
// at -2 * 134 = -268.
SelectLanguageItem& BuildRow(GameObject& holder, UiArt& art, Localization* texts) {
    const int index = static_cast<int>(holder.children().size());
    ui::RectTransform& row = UiBox(holder, "Language" + std::to_string(index), {0.5f, 1},
                                   {0, -index * (kRowHeight + kRowGap)}, {740, kRowHeight}, {0.5f, 1});
    GameObject& o = row.gameObject();
    // White leaves a texture's own colours unchanged, while the field colour stands in when there
    // is no texture to draw.
    UiPicture(row, art.Sized("panel", {96, 96}),
              art.Sized("panel", {96, 96}).valid() ? Color::White() : palette::kField,
              {.type = ui::Image::Type::Sliced, .borderScale = 0.6f});

    ui::RectTransform& flagBox = UiBox(o, "Flag", {0, 0.5f}, {24, 0}, {120, 80}, {0, 0.5f});
    ui::Image& flag = UiImage(flagBox, {}, palette::kMuted);
    // The name starts 20 units after the flag, at 24 + 120 + 20 = 164. It stops 226 short of the
    // right edge, which clears the download button: that one reaches 20 + 190 = 210 in from the
    // edge.
    ui::RectTransform& nameBox = UiNode(o, "Name", {0, 0}, {1, 1}, {164, 0}, {-226, 0});
    ui::Text& name = UiText(nameBox, "", {38, palette::kInk, ui::TextAnchor::MiddleLeft, true});

    // The toggle: a round well with the check over it while on.
    ui::RectTransform& toggleBox = UiBox(o, "Toggle", {1, 0.5f}, {-28, 0}, {84, 84}, {1, 0.5f});
    // The well takes the raycasts for the toggle; the check drawn over it is created without that
    // option.
    ui::Image& well =
        UiPicture(toggleBox, art.Sized("mask_circle", {84, 84}), palette::kField, {.raycast = true});
    ui::RectTransform& checkBox = UiFill(toggleBox.gameObject(), "Check", 8);
    ui::Sprite check = art.Sized("icon_check", {68, 68});
    ui::Image& checkImage = UiPicture(checkBox, check, check.valid() ? Color::White() : kCheckOn, {});
    ui::Toggle& toggle = toggleBox.gameObject().AddComponent<ui::Toggle>();
    toggle.targetGraphic = well.SelfRef<ui::Graphic>();
    toggle.graphic = checkImage.SelfRef<ui::Graphic>();

    // The download button shares the row's right end with the toggle and the loading mark, so the
    // three overlap when shown together.
    ui::RectTransform& downloadBox = UiBox(o, "Download", {1, 0.5f}, {-20, 0}, {190, 90}, {1, 0.5f});
    ui::Button& download = UiButton(downloadBox, art, "button_blue", "Get", 36);
    // The label is found by its object name. If the button has no child called "Label", it simply
    // keeps the text "Get" and follows no key.
    if (GameObject* label = downloadBox.gameObject().Find("Label"))
        if (auto* text = label->GetComponent<ui::Text>())
            Keyed(*text, "Popup.Language.Download", texts);

    ui::RectTransform& loadingBox = UiBox(o, "Loading", {1, 0.5f}, {-50, 0}, {72, 72}, {1, 0.5f});
    UiPicture(loadingBox, art.Sized("particle_star", {72, 72}), palette::kCoin, {});
    // A full turn every 1.2 seconds without end. Linear easing keeps the speed even, and
    // restarting after exactly 360 degrees shows no jump.
    DORotate(loadingBox, -360, 1.2).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);

    SelectLanguageItem& item = o.AddComponent<SelectLanguageItem>();
    item._flagImage = flag.SelfRef<ui::Image>();
    item._nameText = name.SelfRef<ui::Text>();
    item._activeBtn = toggle.SelfRef<ui::Toggle>();
    item._downloadBtn = downloadBox.gameObject().ref();
    item._loadingIcon = loadingBox.gameObject().ref();
    // Flags are fetched later by name, so the row keeps its own copy of the art. The size
    // requested matches the 120 by 80 flag box above.
    item.flagArt = [shared = std::make_shared<UiArt>(art)](const std::string& flagIcon) {
        return shared->Sized(flagIcon, {120, 80});
    };
    // Both handlers capture this ref, so a click that arrives after the item is destroyed does
    // nothing.
    Ref<SelectLanguageItem> ref = item.SelfRef<SelectLanguageItem>();
    toggle.onValueChanged.Add([ref](bool isOn) {
        if (SelectLanguageItem* i = ref.get())
            i->OnToggleClicked(isOn);
    });
    download.onClick.Add([ref] {
        if (SelectLanguageItem* i = ref.get())
            i->OnDownloadFile();
    });
    return item;
}

}  // namespace

// The returned struct holds plain pointers to components living on the canvas's objects; it owns
// nothing, and the pointers are valid only as long as those objects.
LanguageScreen BuildLanguageScreen(GameObject& canvas, UiArt& art, SaveStore* store, Localization* texts) {
    LanguageScreen screen;
    // The panel grows with the shipped list: nine rows give a body of 9 * 134 = 1206 and a panel
    // 1206 + 230 = 1436 high.
    const float rows = static_cast<float>(ListLanguageData::Shipped().allLanguageData.size());
    const float bodyHeight = rows * (kRowHeight + kRowGap);
    PopupFrame f = BuildPopupFrame(canvas, "SelectLanguage", art, {860, bodyHeight + 230}, "Language");
    Keyed(*f.title, "Popup.Language.Title", texts);
    PopupSelectLanguage& popup = f.root->AddComponent<PopupSelectLanguage>();
    popup.canvas = f.group->SelfRef<ui::CanvasGroup>();
    popup.popup = f.panel->SelfRef<ui::RectTransform>();
    popup.popupName = "Setting_Language";
    popup.store = store;
    // Rows are numbered by this body's children, so another object added here first would push
    // every row down by one place.
    popup._contentHolder = f.body->gameObject().ref();
    // Rows are made on the popup's first frame, when the caller's art may be gone: a copy serves.
    popup._itemTemplate = [shared = std::make_shared<UiArt>(art),
                           texts](GameObject& holder) -> SelectLanguageItem& {
        return BuildRow(holder, *shared, texts);
    };
    ui::RectTransform& closeBox = UiBox(f.panel->gameObject(), "Close", {1, 1}, {-30, -40}, {96, 96}, {1, 1});
    ui::Image& closePlate = UiPicture(closeBox, art.Sized("panel", {96, 96}), Color::White(),
                                      {.type = ui::Image::Type::Sliced, .raycast = true});
    ui::Button& close = closeBox.gameObject().AddComponent<ui::Button>();
    close.targetGraphic = closePlate.SelfRef<ui::Graphic>();
    ui::Sprite cross = art.Sized("icon_close", {64, 64});
    UiPicture(UiFill(closeBox.gameObject(), "Icon", 22), cross,
              cross.valid() ? Color::White() : palette::kMuted, {});
    close.onClick.Add([ref = popup.SelfRef<PopupSelectLanguage>()] {
        if (PopupSelectLanguage* p = ref.get())
            p->ClosePopup();
    });
    screen.popup = &popup;

    // The indicator over it.
    PopupFrame d = BuildPopupFrame(canvas, "Download", art, {760, 520}, "Downloading");
    Keyed(*d.title, "Popup.Language.Downloading", texts);
    PopupDownload& downloadPopup = d.root->AddComponent<PopupDownload>();
    downloadPopup.canvas = d.group->SelfRef<ui::CanvasGroup>();
    downloadPopup.popup = d.panel->SelfRef<ui::RectTransform>();
    downloadPopup.popupName = "Popup_Download";
    GameObject& body = d.body->gameObject();
    ui::RectTransform& barBox = UiBox(body, "Progress", {0.5f, 1}, {0, -40}, {600, 56}, {0.5f, 1});
    ui::Slider& bar = UiProgressBar(barBox, art);
    ui::RectTransform& percentBox = UiBox(body, "Percent", {0.5f, 1}, {0, -112}, {600, 70}, {0.5f, 1});
    ui::Text& percent = UiText(percentBox, "0.00%", {44, palette::kInk, ui::TextAnchor::MiddleCenter, true});
    ui::RectTransform& statusBox = UiBox(body, "Status", {0.5f, 1}, {0, -196}, {640, 100}, {0.5f, 1});
    ui::Text& status = UiText(statusBox, "", {36, palette::kInk, ui::TextAnchor::MiddleCenter, true});
    // Hidden until there is a result to show; the handle activates it at the end of a download and
    // hides it again at the next start.
    statusBox.gameObject().SetActive(false);
    DownloadHandle& handle = d.root->AddComponent<DownloadHandle>();
    handle._downloadProgress = bar.SelfRef<ui::Slider>();
    handle._progressText = percent.SelfRef<ui::Text>();
    handle._statusText = status.SelfRef<ui::Text>();
    handle._popup = downloadPopup.SelfRef<PopupDownload>();
    screen.indicator = &handle;
    return screen;
}

}  // namespace el
