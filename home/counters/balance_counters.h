#pragma once
// The coin and ticket counters of the home screen's header. Each shows its balance from GameManager
// through a NumberCounter, flashes the size of every change beside it, and pays rewards the player
// should see: the balance is credited and saved at once, a burst of coins (tickets) flies from a
// point to the counter, and the number moves when the first one lands.
//
// Every flight keeps its own completion callback, so a second flight never drops the first one's;
// without a flight effect the credit shows at once and the callback runs at once. Destroying the
// counter ends its flights without their callbacks.
#include <functional>
#include <string>

#include "home/counters/number_counter.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/kit/ui_particles.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "shell/state/singleton.h"

namespace el {

// What the two counters share; T is the counter itself (one instance per scene).
template <class T>
class BalanceCounter : public Singleton<T> {
public:
    // --- scene data
    Ref<NumberCounter> counterValue;
    Ref<UIParticleEmitter> flight;
    Ref<ui::Text> _newText;
    float _newDuration = 0.5f;
    Ref<ui::RectTransform> warnTarget;  // shakes when the balance cannot pay

    // Credits `count` and flies it from `worldPosition`; `onAnimComplete` runs once this flight's
    // last particle has landed. Returns false when GameManager refused the change.
    bool Add(ui::Vector3 worldPosition, int count, std::function<void()> onAnimComplete);
    // Flashes the difference to the last value shown and counts to the balance.
    void UpdateValue();
    void PlayWarning();
    // The flash's current text ("+14", "-1").
    std::string FlashText() const;
    int FlightsInProgress() const { return flightsInProgress_; }

protected:
    void Start() override;
    void OnDestroy() override;
    virtual int Balance() const = 0;
    virtual bool Credit(int count) = 0;
    virtual Event<>& ChangeEvent() = 0;
    virtual Event<>& NotEnoughEvent() = 0;
    virtual const char* FlashError() const = 0;

private:
    Subscription change_;
    Subscription notEnough_;
    int flightsInProgress_ = 0;
};

class CoinManager : public BalanceCounter<CoinManager> {
public:
    void AddCoin(ui::Vector3 worldPosition, int count, std::function<void()> onAnimComplete) {
        Add(worldPosition, count, std::move(onAnimComplete));
    }
    void UpdateCoin() { UpdateValue(); }
    // Visible and clickable, or transparent and not (a group on the counter's own object).
    void Show();
    void Hide();

protected:
    int Balance() const override;
    bool Credit(int count) override;
    Event<>& ChangeEvent() override;
    Event<>& NotEnoughEvent() override;
    const char* FlashError() const override { return "Update new text coin failed"; }
};

class TicketManager : public BalanceCounter<TicketManager> {
public:
    // --- scene data
    Ref<ui::RectTransform> defaultPos;
    Ref<ui::RectTransform> inShopPos;
    Ref<ui::CanvasGroup> canvas;

    void AddTicket(ui::Vector3 worldPosition, int count, std::function<void()> onAnimComplete) {
        Add(worldPosition, count, std::move(onAnimComplete));
    }
    void UpdateTicket() { UpdateValue(); }
    void Hide();
    // Only while the shop is switched on remotely.
    void Show();
    void EnableButton(bool enable);
    // Draws above popups: moved to the root of its canvas, keeping its place on the screen.
    void BringToFront();
    void SentToOrigin();
    void SetDefaultPos();
    void SetInShopPos();
    bool InFront() const { return inFront_; }

protected:
    void Start() override;
    int Balance() const override;
    bool Credit(int count) override;
    Event<>& ChangeEvent() override;
    Event<>& NotEnoughEvent() override;
    const char* FlashError() const override { return "Update new text Ticket failed"; }

private:
    GameObject* StartParent() const { return _startParent.get(); }
    Ref<GameObject> _startParent;
    int _startSiblingIndex = 0;
    bool inFront_ = false;
};

}  // namespace el
