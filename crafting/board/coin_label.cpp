/*
 * Writes the coin balance into a text at the start and on each coin event, with a short bounce
 * when the number differs from the last one shown.
 */
#include "crafting/board/coin_label.h"

#include "platform/kit/tween_system.h"
#include "platform/kit/ui_tweens.h"
#include "shell/state/game_manager.h"

namespace el {

void BoardCoinLabel::Start() {
    coinChange_ = GameManager::OnCoinChange.Subscribe([this] { Refresh(); });
    Refresh();
}

void BoardCoinLabel::Refresh() {
    GameManager* manager = GameManager::Instance();
    const int coins = manager ? manager->userData.currentCoin : 0;
    if (ui::Text* text = amount.get())
        text->SetText(std::to_string(coins));
    // shown_ starts at -1, so the first refresh never bounces.
    if (shown_ >= 0 && coins != shown_)
        if (ui::RectTransform* rect = punchTarget.get()) {
            // Ends a bounce still running, which would fight the new one over the scale.
            KillTweens(*rect);
            rect->SetLocalScale({1.18f, 1.18f, 1});
            DOScale(*rect, 1.0f, 0.3).SetEase(Ease::OutBack);
        }
    shown_ = coins;
}

}  // namespace el
