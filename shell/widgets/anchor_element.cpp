/*
 * Turns the banner height, padding and safe-area inset into one offset in canvas units and applies
 * it to the panel. OnEnable only raises a flag; LateUpdate lowers it and calls Adjust, which sums
 * the units, converts them to pixels and then to canvas space, and picks the method for the
 * padding type. Those methods add to the panel's present position and size, so calling one twice
 * moves the panel twice.
 */
#include "shell/widgets/anchor_element.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/ui/ui_system.h"
#include "shell/widgets/screen_utility.h"

namespace el {

namespace su = Game::Utilities::ScreenUtility;

ui::RectTransform& AnchorElement::Panel() {
    if (!rect_)
        rect_ = ui::RectOf(gameObject()).SelfRef<ui::RectTransform>();
    return *rect_;
}

ui::Canvas* AnchorElement::GetCanvasRoot() {
    if (ui::Canvas* set = _canvasRoot.get())
        return set;
    // The walk starts at the parent, so a canvas on the panel's own object is not considered, and
    // the nearest one above wins.
    for (GameObject* node = gameObject().parent(); node != nullptr; node = node->parent())
        if (auto* canvas = node->GetComponent<ui::Canvas>()) {
            _canvasRoot = canvas->SelfRef<ui::Canvas>();
            return canvas;
        }
    return nullptr;
}

void AnchorElement::OnEnable() {
    // The flag stays set, so disabling and enabling the panel again does not add the offset a
    // second time.
    if (_isSetUp)
        return;
    _isSetUp = true;
    pending_ = true;
}

void AnchorElement::LateUpdate() {
    if (!pending_)
        return;
    // Lowered before the attempt, so an adjustment that gives up is not retried on later frames.
    pending_ = false;
    Adjust();
}

void AnchorElement::Adjust() {
    ui::UiSystem* ui = ui::UiSystem::Find(engine());
    ui::Canvas* canvas = GetCanvasRoot();
    if (ui == nullptr || canvas == nullptr) {
        Log::Warning("Panel has no canvas above it, left where it is: " + gameObject().Path());
        return;
    }
    const ui::ScreenInfo& screen = ui->screen();
    ui::RectTransform& canvasRect = ui::RectOf(canvas->gameObject());

    float units = su::GetBannerSize(screen).y + _padding;
    switch (_paddingType) {
        case PaddingType::AnchorPosBot:
        case PaddingType::StretchBot:
            units += su::ScreenToDPI(screen.safeArea.y, screen);
            break;
        case PaddingType::AnchorPosTop:
        case PaddingType::StretchTop:
            units += su::ScreenToDPI(std::fabs(static_cast<float>(screen.height) - screen.safeArea.height),
                                     screen);
            break;
        // This type takes the banner and padding alone, without a safe-area inset.
        case PaddingType::StretchIncreaseBot:
            break;
    }
    // The sum is made in density-independent units and must become pixels again, because the
    // canvas conversion starts from a screen point.
    float pixels = su::DPIToScreen(units, screen);
    ui::Vector2 local;
    if (!canvasRect.ScreenPointToLocal({0, pixels}, local))
        return;
    // Local y is taken as counted from the canvas's centre. With a canvas 1920 high and a local y
    // of -800, the offset is 960 - 800 = 160, the distance from the bottom edge.
    float offset = canvasRect.rect().height / 2 - std::fabs(local.y);

    switch (_paddingType) {
        case PaddingType::AnchorPosBot:
            PaddingAnchorBot(offset);
            break;
        case PaddingType::AnchorPosTop:
            PaddingAnchorTop(offset);
            break;
        case PaddingType::StretchBot:
            PaddingStretchBot(offset);
            break;
        case PaddingType::StretchTop:
            PaddingStretchTop(offset);
            break;
        case PaddingType::StretchIncreaseBot:
            PaddingStretchIncreaseBot(offset);
            break;
    }
}

void AnchorElement::PaddingAnchorBot(float padding) {
    ui::RectTransform& r = Panel();
    r.SetAnchoredPosition(r.anchoredPosition() + ui::Vector2{0, padding});
}

void AnchorElement::PaddingAnchorTop(float padding) {
    ui::RectTransform& r = Panel();
    r.SetAnchoredPosition(r.anchoredPosition() - ui::Vector2{0, padding});
}

// With a centred pivot, moving by half the padding keeps the top edge still while the bottom
// rises. For a padding of 160, a panel from -500 to 500 moves up 80 and loses 160 in height, so it
// spans -340 to 500.
void AnchorElement::PaddingStretchBot(float padding) {
    ui::RectTransform& r = Panel();
    r.SetAnchoredPosition(r.anchoredPosition() + ui::Vector2{0, padding / 2});
    r.SetSizeDelta(r.sizeDelta() - ui::Vector2{0, padding});
}

// The mirror case: with a centred pivot the bottom edge stays and the top comes down by the
// padding.
void AnchorElement::PaddingStretchTop(float padding) {
    ui::RectTransform& r = Panel();
    r.SetAnchoredPosition(r.anchoredPosition() - ui::Vector2{0, padding / 2});
    r.SetSizeDelta(r.sizeDelta() - ui::Vector2{0, padding});
}

// The panel grows here: with a centred pivot the bottom edge stays and the top rises by the
// padding.
void AnchorElement::PaddingStretchIncreaseBot(float padding) {
    ui::RectTransform& r = Panel();
    r.SetAnchoredPosition(r.anchoredPosition() + ui::Vector2{0, padding / 2});
    r.SetSizeDelta(r.sizeDelta() + ui::Vector2{0, padding});
}

}  // namespace el
