#pragma once
// The element tile every list and popup uses to show one element: its name in the current language,
// its emoji in colour, a frame and a border that follow the light or dark look. The tile knows the
// element's key and English name; the English name is also the translation key, so the tile
// re-labels itself whenever the language changes and whenever it is shown again.
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/kit/ease.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace el {

class UIElement : public Component {
public:
    static constexpr double kDarkModeFade = 0.5;

    // --- scene data
    Ref<ui::Text> _nameText;
    Ref<ui::Text> _emojiField;
    Ref<ui::Image> frame;
    Ref<ui::Image> border;
    // Carried by the tile's template for the views built on it.
    Ref<GameObject> _shineFX;
    EaseCurve _zoomOutEase = Ease::OutBack;
    EaseCurve _zoomInEase = Ease::InBack;
    ui::Color darkColor{0, 0, 0, 1};
    ui::Color lightColor{1, 1, 1, 1};
    // The card's pop-in length, read by the card view.
    float duration = 0.25f;

    const std::string& Key() const { return key_; }
    void SetKey(std::string key) { key_ = std::move(key); }
    // The English name.
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Shows the element: the English name and the emoji at once, then the translated name.
    virtual void Create(std::string key, std::string name, std::string icon);
    // Writes the translated name when a translator exists; leaves the text alone otherwise.
    void UpdateLocalization();
    // Dark look: light name and border on a dark frame; the light look is the reverse. Fades over
    // half a second while the tile is shown, else at once. The emoji keeps its colours.
    void DarkMode(bool enable);

protected:
    void Start() override;
    void OnDestroy() override;
    void OnEnable() override;

private:
    std::string key_;
    std::string name_;
    Subscription languageChanged_;
};

}  // namespace el
