#include "shell/state/save_notice.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/store/save_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/helpers/ui_build.h"
#include "shell/state/keep_across_scenes.h"

namespace el {

void SaveNotice::Refresh() {
    showing_ = canSave_ && !canSave_();
    if (GameObject* b = banner.get(); b && b->activeSelf() != showing_)
        b->SetActive(showing_);
}

SaveNotice& BuildSaveNotice(Scene& scene, SaveStore& store) {
    constexpr int kSortingOrder = 400;  // over the loading screen, under the consent form
    auto& root = scene.CreateObject("SaveNotice");
    root.AddComponent<KeepAcrossScenes>();
    SaveStore* saves = &store;
    auto& notice = root.AddComponent<SaveNotice>([saves] { return saves->CanSave(); });

    auto& canvasObject = root.CreateChild("Notice Canvas");
    BuildCanvas(canvasObject, kSortingOrder);
    // Just under the header, over the top edge of the board: seen, but not in the way of a tile.
    auto& pill = UiBox(canvasObject, "Banner", {0.5f, 1}, {0, -192}, {980, 64});
    UiImage(pill, {}, ui::Color::Hex(0x3B3561E0, true)).raycastTarget = false;
    auto& line = UiFill(pill.gameObject(), "Text", 8);
    UiText(line, SaveNotice::kText, {30, palette::kWhite, ui::TextAnchor::MiddleCenter, true}).raycastTarget =
        false;
    notice.banner = pill.gameObject().ref();
    pill.gameObject().SetActive(false);
    return notice;
}

}  // namespace el
