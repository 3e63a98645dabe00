#pragma once
// One element tile on the board: emoji and name on a card. It lifts, drops, shrinks away, pops in
// and shines when its element is new; the board moves it. Tiles are pooled: a tile knows whether
// it is in use, on its way back to the pool (shrinking) or in the pool, so it is never returned twice.
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/kit/ease.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace el {

class DragElement : public Component {
public:
    enum class PoolState { InUse, Leaving, Pooled };

    static constexpr float kLiftScale = 1.1f;
    static constexpr double kShineSeconds = 3.0;

    // --- scene data
    Ref<ui::Text> _nameText;
    Ref<ui::Text> _emojiField;
    Ref<ui::Image> frame;
    Ref<ui::Image> border;
    Ref<GameObject> _scaleFX;  // optional: an effect that plays the pop-in instead of the scale tween
    Ref<GameObject> _interactiveArea;
    Ref<GameObject> _shineFX;
    ui::Color darkColor{0, 0, 0, 1};
    ui::Color lightColor{1, 1, 1, 1};
    EaseCurve _zoomOutEase = Ease::OutBack;
    EaseCurve _zoomInEase = Ease::InBack;
    double _duration = 0.25;

    std::string Key;
    std::string Name;  // English

    void Create(std::string key, std::string name, std::string icon);
    void UpdateLocalization();
    void OnStartDrag();
    void OnDrag() {}
    void OnEndDrag();
    void OnMerge(std::function<void()> onDone);
    void OnInstantiate();
    void OnNew(bool enableSound);
    void DarkMode(bool enable);
    // The colours of a mode, tweened or at once (a tile fresh from the pool takes the board's mode).
    void ApplyDarkMode(bool enable, bool tween);

    ui::RectTransform& rectTransform() const { return ui::RectOf(gameObject()); }
    const std::string& emoji() const;
    bool isShining() const;

    PoolState poolState() const { return poolState_; }
    void SetPoolState(PoolState state) { poolState_ = state; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Co<> ShineSequence(bool enableSound);

    PoolState poolState_ = PoolState::InUse;
    Subscription languageChanged_;
};

}  // namespace el
