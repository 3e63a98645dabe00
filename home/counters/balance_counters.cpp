/*
 * Keeps each header counter in step with a balance that GameManager owns. A change event or a
 * landed flight leads to UpdateValue, which reads the balance, flashes its difference to the
 * number shown and passes the new value on. Add credits first and leaves it to the flight when the
 * number moves. The template holds this flow; the coin and ticket classes supply the balance, the
 * credit call and the events, and handle their own visibility.
 */
#include "home/counters/balance_counters.h"

#include <cstdlib>
#include <exception>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/kit/tween_system.h"
#include "platform/kit/ui_tweens.h"
#include "shell/remote/remote_config_control.h"
#include "shell/state/game_manager.h"

namespace el {

template <class T>
void BalanceCounter<T>::Start() {
    // Set directly from the balance rather than through UpdateValue, so opening the scene does not
    // flash the whole balance as a gain.
    if (NumberCounter* value = counterValue.get())
        value->SetValue(Balance());
    // Both handlers capture `this` unguarded, so the subscriptions must not outlive the counter;
    // OnDestroy disconnects them.
    change_ = ChangeEvent().Subscribe([this] { UpdateValue(); });
    notEnough_ = NotEnoughEvent().Subscribe([this] { PlayWarning(); });
    if (ui::Text* flash = _newText.get()) {
        ui::Color c = flash->color();
        c.a = 0;
        flash->SetColor(c);
    }
}

template <class T>
void BalanceCounter<T>::OnDestroy() {
    change_.Disconnect();
    notEnough_.Disconnect();
}

template <class T>
std::string BalanceCounter<T>::FlashText() const {
    ui::Text* flash = _newText.get();
    return flash ? flash->text() : std::string();
}

template <class T>
void BalanceCounter<T>::UpdateValue() {
    NumberCounter* value = counterValue.get();
    const int balance = Balance();
    try {
        // Read before SetValue below, which would otherwise wipe out the difference. With 50 shown
        // and a balance of 36 the flash reads "-14"; with no change it reads "+0".
        const int shown = value ? value->Value() : 0;
        // Widened before the subtraction, because two int values far apart could overflow.
        const long long diff = static_cast<long long>(balance) - shown;
        if (ui::Text* flash = _newText.get()) {
            flash->SetText((diff < 0 ? "-" : "+") + std::to_string(std::llabs(diff)));
            // Stops a flash that is still running, so that two fades do not drive the same alpha.
            KillTweens(*flash);
            // Fade in, hold and fade out get a third each, about 0.17 s at the default 0.5 s.
            const double third = _newDuration / 3.0;
            Ref<ui::Text> ref = flash->template SelfRef<ui::Text>();
            DOFade(*flash, 1, third).OnComplete([ref, third] {
                if (ui::Text* f = ref.get())
                    DOFade(*f, 0, third).SetDelay(third);
            });
        }
    } catch (const std::exception&) {
        Log::Error(FlashError());
    }
    // Outside the try block, so the number still reaches the balance when the flash failed.
    if (value)
        value->SetValue(balance);
}

template <class T>
bool BalanceCounter<T>::Add(ui::Vector3 worldPosition, int count, std::function<void()> onAnimComplete) {
    // Nothing to pay counts as success: GameManager is not asked and no flight starts, but the
    // callback still runs.
    if (count == 0) {
        if (onAnimComplete)
            onAnimComplete();
        return true;
    }
    // Credited before the flight, so the reward does not depend on the animation finishing. A
    // refusal runs the callback too, so only the return value tells the caller whether the balance
    // changed.
    if (!Credit(count)) {
        if (onAnimComplete)
            onAnimComplete();
        return false;
    }
    UIParticleEmitter* emitter = flight.get();
    if (!emitter) {
        UpdateValue();
        if (onAnimComplete)
            onAnimComplete();
        return true;
    }
    emitter->SetEmitterPosition(worldPosition);
    // Raised before Play, so the decrement at the end of the flight always has its increment
    // before it.
    ++flightsInProgress_;
    Ref<T> self = this->template SelfRef<T>();
    emitter->Play(
        [self] {
            if (T* counter = self.get())
                counter->UpdateValue();
        },
        [self, done = std::move(onAnimComplete)] {
            if (T* counter = self.get())
                --counter->flightsInProgress_;
            if (done)
                done();
        });
    return true;
}

template <class T>
void BalanceCounter<T>::PlayWarning() {
    ui::RectTransform* rect = warnTarget.get();
    if (!rect)
        return;
    // A killed shake leaves the target at whatever angle it had reached; the resets below keep
    // repeated warnings from starting tilted.
    KillTweens(*rect);
    rect->SetLocalScale({1, 1, 1});
    rect->SetRotation(0);
    // A short shake and a red blink of the flash: the player sees the balance cannot pay.
    DORotate(*rect, 12, 0.06).OnComplete([r = rect->SelfRef<ui::RectTransform>()] {
        // The swing from 12 to -12 is twice as far as the first turn and gets twice the time, so
        // the speed stays even; the whole shake takes 0.06 + 0.12 + 0.06 = 0.24 s.
        if (ui::RectTransform* x = r.get())
            DORotate(*x, -12, 0.12).OnComplete([r] {
                if (ui::RectTransform* y = r.get())
                    DORotate(*y, 0, 0.06);
            });
    });
}

// The template's bodies are in this source file, so each counter type needs its instantiation here
// to link elsewhere.
template class BalanceCounter<CoinManager>;
template class BalanceCounter<TicketManager>;

// --- coins ------------------------------------------------------------------------------------------

int CoinManager::Balance() const {
    GameManager* game = GameManager::Instance();
    return game ? game->userData.currentCoin : 0;
}

bool CoinManager::Credit(int count) {
    // Without a GameManager the credit counts as refused, and Add returns false.
    GameManager* game = GameManager::Instance();
    return game && game->AddCoin(count, false);
}

Event<>& CoinManager::ChangeEvent() {
    return GameManager::OnCoinChange;
}

Event<>& CoinManager::NotEnoughEvent() {
    return GameManager::OnNotEnoughCoin;
}

void CoinManager::Show() {
    if (auto* group = gameObject().GetComponent<ui::CanvasGroup>()) {
        group->alpha = 1;
        group->interactable = group->blocksRaycasts = true;
    }
}

void CoinManager::Hide() {
    if (auto* group = gameObject().GetComponent<ui::CanvasGroup>()) {
        group->alpha = 0;
        group->interactable = group->blocksRaycasts = false;
    }
}

// --- tickets ----------------------------------------------------------------------------------------

namespace {

bool ShopOn() {
    RemoteConfigControl* remote = RemoteConfigControl::Instance();
    // A missing remote configuration counts as shop on; only one that is present can switch it
    // off.
    return remote == nullptr || remote->GetBool(EnumRemoteVarible::shop_IAP_on);
}

}  // namespace

void TicketManager::Start() {
    // This override replaces the shared Start, so it has to call it, or the counter would never
    // subscribe to its events.
    BalanceCounter<TicketManager>::Start();
    if (GameObject* parent = gameObject().parent())
        _startParent = parent->ref();
    // Parent and index together are the place SentToOrigin returns to, so they must be recorded
    // before BringToFront moves the counter.
    _startSiblingIndex = gameObject().GetSiblingIndex();
    if (!ShopOn())
        Hide();
}

int TicketManager::Balance() const {
    GameManager* game = GameManager::Instance();
    return game ? game->userData.currentTicket : 0;
}

bool TicketManager::Credit(int count) {
    GameManager* game = GameManager::Instance();
    return game && game->AddTicket(count, false);
}

Event<>& TicketManager::ChangeEvent() {
    return GameManager::OnTicketChange;
}

Event<>& TicketManager::NotEnoughEvent() {
    return GameManager::OnNotEnoughTicket;
}

void TicketManager::Hide() {
    if (ui::CanvasGroup* group = canvas.get()) {
        group->alpha = 0;
        group->interactable = group->blocksRaycasts = false;
    }
}

void TicketManager::Show() {
    // The switch is read again on each call, so Show follows a configuration that changed after
    // Start.
    if (!ShopOn())
        return;
    if (ui::CanvasGroup* group = canvas.get()) {
        group->alpha = 1;
        group->interactable = group->blocksRaycasts = true;
    }
}

void TicketManager::EnableButton(bool enable) {
    // Alpha is left alone, so a visible counter stays visible while it takes no clicks.
    if (ui::CanvasGroup* group = canvas.get())
        group->interactable = group->blocksRaycasts = enable;
}

void TicketManager::BringToFront() {
    ui::RectTransform& rect = ui::RectOf(gameObject());
    ui::Canvas* root = rect.rootCanvas();
    // A repeated call does nothing until SentToOrigin has cleared inFront_.
    if (!root || inFront_)
        return;
    // Taken before the change of parent and written back after it, since the new parent may have
    // another origin or scale.
    const ui::Vector3 world = rect.position();
    gameObject().SetParent(&root->gameObject());
    gameObject().SetAsLastSibling();
    rect.SetPosition(world);
    inFront_ = true;
}

void TicketManager::SentToOrigin() {
    GameObject* parent = StartParent();
    if (!parent || !inFront_)
        return;
    ui::RectTransform& rect = ui::RectOf(gameObject());
    const ui::Vector3 world = rect.position();
    gameObject().SetParent(parent);
    // The index counts among the children of the current parent, so it can only be restored after
    // SetParent.
    gameObject().SetSiblingIndex(_startSiblingIndex);
    rect.SetPosition(world);
    inFront_ = false;
}

void TicketManager::SetDefaultPos() {
    // Positions are copied in canvas-wide terms, so the marker may have another parent than the
    // counter; without a marker the counter stays put.
    if (ui::RectTransform* marker = defaultPos.get())
        ui::RectOf(gameObject()).SetPosition(marker->position());
}

void TicketManager::SetInShopPos() {
    if (ui::RectTransform* marker = inShopPos.get())
        ui::RectOf(gameObject()).SetPosition(marker->position());
}

}  // namespace el
