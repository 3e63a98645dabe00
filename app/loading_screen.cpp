#include "app/loading_screen.h"

#include "platform/core/scene.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/helpers/ui_art.h"
#include "shell/helpers/ui_build.h"
#include "shell/startup/scene_loading.h"

namespace el {

SceneLoading& BuildSceneLoading(Scene& scene, UiArt& art) {
    constexpr int kSortingOrder = 300;  // over every screen and popup of the game
    // The component sits above its canvas: hiding the canvas must not stop the component.
    auto& root = scene.CreateObject("SceneLoading");
    auto& loading = root.AddComponent<SceneLoading>();
    auto& canvasObject = root.CreateChild("Loading Canvas");
    BuildCanvas(canvasObject, kSortingOrder);

    auto& layer = UiFill(canvasObject, "Fade");
    auto& group = layer.gameObject().AddComponent<ui::CanvasGroup>();
    group.alpha = 0;
    auto& background = UiFill(layer.gameObject(), "Background");
    // Drawn off the first frame; the screen shows it only on a later scene switch.
    art.PictureLater(UiImage(background, {}, ui::Color::Hex(0xF1EEFF)), "bg_main", 540, false);

    auto& emoji = UiBox(layer.gameObject(), "Emoji", {0.5f, 0.5f}, {0, 260}, {300, 300});
    UiText(emoji, "⚗️", {190, palette::kInk, ui::TextAnchor::MiddleCenter});
    auto& text = UiBox(layer.gameObject(), "Loading Text", {0.5f, 0.5f}, {-150, -10}, {0, 90});
    // Left-aligned from a fixed start, so the cycling dots do not shift the word.
    text.SetPivot({0, 0.5f});
    text.SetSizeDelta({600, 90});
    auto& loadingText =
        UiText(text, SceneLoading::kLoading, {64, palette::kInk, ui::TextAnchor::MiddleLeft, true});

    auto& bar = UiBox(layer.gameObject(), "Progress Bar", {0.5f, 0.5f}, {0, -140}, {780, 64});
    auto& slider = UiProgressBar(bar, art);
    auto& percent = UiBox(bar.gameObject(), "Percent", {0.5f, 0.5f}, {0, 0}, {300, 64});
    auto& percentText = UiText(percent, "0%", {36, palette::kInk, ui::TextAnchor::MiddleCenter, true});

    loading._loadingCanvas = canvasObject.ref();
    loading._canvasGroup = group.SelfRef<ui::CanvasGroup>();
    loading._slider = slider.SelfRef<ui::Slider>();
    loading._progressText = percentText.SelfRef<ui::Text>();
    loading._loadingText = loadingText.SelfRef<ui::Text>();
    layer.gameObject().SetActive(false);
    canvasObject.SetActive(false);
    return loading;
}

}  // namespace el
