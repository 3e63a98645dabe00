#include "home/counters/number_counter.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace el {

void NumberCounter::Awake() {
    if (!Text)
        if (ui::Text* own = gameObject().GetComponent<ui::Text>())
            Text = own->SelfRef<ui::Text>();
}

void NumberCounter::SetValue(int value) {
    UpdateText(value);
    _value = value;
}

void NumberCounter::UpdateText(int newValue) {
    // The same target again (a second flight landing) lets the running count finish: restarting
    // it from that target would write nothing and leave the number where it was cut.
    if (counting_ && newValue == _value)
        return;
    if (count_) {
        StopCoroutine(count_);
        count_ = {};
        counting_ = false;
    }
    if (newValue == 0) {
        Write(0);
        return;
    }
    count_ = StartCoroutine(CountText(newValue));
}

void NumberCounter::Write(int value) {
    if (ui::Text* text = Text.get())
        text->SetText(std::to_string(value));
}

// Starts from the last target (not from what an interrupted count showed) and takes at most
// CountFPS x Duration steps.
Co<> NumberCounter::CountText(int newValue) {
    const int start = _value;
    if (start == newValue)
        co_return;
    counting_ = true;
    const double wait = 1.0 / std::max(1, CountFPS);
    const double raw =
        (static_cast<double>(newValue) - start) / (std::max(1, CountFPS) * std::max(Duration, 0.001f));
    const long long step =
        raw >= 0 ? static_cast<long long>(std::ceil(raw)) : static_cast<long long>(std::floor(raw));
    long long current = start;
    if (start < newValue) {
        do {
            current = std::min<long long>(current + step, newValue);
            Write(static_cast<int>(current));
            co_await WaitSeconds{wait};
        } while (current < newValue);
    } else {
        do {
            current = std::max<long long>(current + step, newValue);
            Write(static_cast<int>(current));
            co_await WaitSeconds{wait};
        } while (current > newValue);
    }
    counting_ = false;
}

}  // namespace el
