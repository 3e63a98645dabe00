#pragma once
// The five-star rating page and the feedback page of the page dialog. Four or five stars go to the
// store's review at once; one to three open the feedback page, whose text goes to the maker's form.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace el {

class DeviceServices;
namespace ui {
class Animator;
class Button;
class InputField;
}  // namespace ui

class RateItemHandler : public Component {
public:
    using RateClick = Event<int>;

    Ref<GameObject> m_EnableSprite;
    Ref<GameObject> m_DisableSprite;
    int m_Index = 0;
    bool m_IsEnable = false;
    RateClick OnRateClick;

    void OnClick() { OnRateClick.Invoke(m_Index); }
    void SetEnable(bool isEnable);
};

class RateController : public Component {
public:
    // --- scene data
    std::vector<Ref<RateItemHandler>> m_RateItems;
    Ref<ui::InputField> _feedbackInput;
    Ref<ui::Animator> _warning;
    Ref<ui::Button> _sendButton;  // held while an upload runs
    Ref<GameObject> _sendStatus;  // shown when an upload failed
    DeviceServices* device = nullptr;

    void OnRateItemClick(int index);
    int RateStar() const;
    void Rate();
    void Later();
    void Never();
    void SendFeedback();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void CloseDialog();

    std::vector<std::pair<Ref<RateItemHandler>, Event<int>::Id>> subscriptions_;
    bool closing_ = false;
};

}  // namespace el
