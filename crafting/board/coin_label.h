#pragma once
// The coin balance in the board's header, kept up to date through GameManager.OnCoinChange. It
// stands in for the home screen's coin counter (with its coin flights) until that arrives.
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"

namespace el {

class BoardCoinLabel : public Component {
public:
    Ref<ui::Text> amount;
    Ref<ui::RectTransform> punchTarget;  // bounces when the balance changes

    void Refresh();

protected:
    void Start() override;

private:
    Subscription coinChange_;
    int shown_ = -1;
};

}  // namespace el
