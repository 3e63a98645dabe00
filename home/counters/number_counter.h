#pragma once
// A number on a text that moves towards each new value in small timed steps instead of jumping.
#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"

namespace el {

class NumberCounter : public Component {
public:
    // --- scene data
    Ref<ui::Text> Text;  // the text of the same object when left empty
    int CountFPS = 30;
    float Duration = 1.0f;

    int Value() const { return _value; }
    // Starts the count to `value`, then keeps it as the target.
    void SetValue(int value);
    // Stops a count in progress (unless it already goes to `newValue`); counts to `newValue` from
    // the last target, or writes "0" at once.
    void UpdateText(int newValue);
    bool Counting() const { return counting_; }

protected:
    void Awake() override;

private:
    Co<> CountText(int newValue);
    void Write(int value);

    int _value = 0;
    Coroutine count_;
    bool counting_ = false;
};

}  // namespace el
