#pragma once
// One entry of an element list: the emoji and the (translated) name on a frame. A press that moves
// more than 10 pixels raises onDrag (the list pulls a tile out of it), a tap raises onTap.
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace el {

class ElementGUI : public Component, public ui::IPointerDownHandler, public ui::IPointerClickHandler {
public:
    // A press becomes a drag-out once it has moved more than this many pixels from where it began.
    static constexpr float kDragOutDistance = 10;

    // --- scene data
    Ref<ui::Text> nameText;
    Ref<ui::Text> emojiField;
    Ref<ui::Image> frame;
    Ref<ui::Image> border;
    ui::Color darkColor{0, 0, 0, 1};
    ui::Color lightColor{1, 1, 1, 1};

    Event<ElementGUI&> onDrag;
    Event<ElementGUI&> onTap;
    // The list's own handlers on the two events, kept so a reused entry is bound exactly once.
    Event<ElementGUI&>::Id listDragBinding = 0;
    Event<ElementGUI&>::Id listTapBinding = 0;

    std::string Key;
    std::string Name;  // English

    void Create(std::string key, std::string name, std::string icon);
    void UpdateLocalization();
    void DarkMode(bool enable, bool useTween);
    const std::string& emoji() const;

    bool isDown() const { return _isDown; }
    bool isDragging() const { return _isDragging; }

    void OnPointerDown(ui::PointerEventData& data) override;
    void OnPointerClick(ui::PointerEventData& data) override;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    bool _isDown = false;
    bool _isDragging = false;
    ui::Vector2 _downPos;
    int pointerId_ = -1;
    Subscription languageChanged_;
};

}  // namespace el
