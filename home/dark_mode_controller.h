#pragma once
// The dark mode of "Main": recolours the listed frames and texts (header, panels, popups), tells the
// rows that follow the switch, the owned list and the board, and keeps the choice in the player
// record. A saved dark mode is applied at once on the first frame; a switch fades over `duration`
// the entries that are shown and sets the hidden ones at once.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/graphic.h"

namespace el {

class GameController;
class MainGUI;

// What the dark mode paints: white art is tinted with these.
namespace dark_palette {
inline constexpr ui::Color kBackground = ui::Color::Hex(0x1C1E2E);
inline constexpr ui::Color kPanel = ui::Color::Hex(0x2C3048);
inline constexpr ui::Color kWell = ui::Color::Hex(0x23263A);
inline constexpr ui::Color kField = ui::Color::Hex(0x3A3F5C);
inline constexpr ui::Color kInk = ui::Color::Hex(0xECEEFA);
inline constexpr ui::Color kMuted = ui::Color::Hex(0xA3A9C6);
inline const ui::Color kBoardTint = ui::Color::Hex(0x3A3F5C).WithAlpha(0.55f);
}  // namespace dark_palette

class DarkModeController : public Component {
public:
    struct UIFrame {
        Ref<ui::Graphic> frame;
        ui::Color lightColor{1, 1, 1, 1};
        ui::Color darkColor{0, 0, 0, 1};
    };
    struct UIText {
        Ref<ui::Graphic> text;
        ui::Color lightColor{1, 1, 1, 1};
        ui::Color darkColor{0, 0, 0, 1};
    };

    // Raised with the new mode after every change (the lower floors' signal).
    static Event<bool>& OnEnableDarkMode();

    // --- scene data
    Ref<MainGUI> gameGUI;
    Ref<GameController> gameController;
    std::vector<UIFrame> frames;
    std::vector<UIText> texts;
    float duration = 1.0f;

    bool IsDark() const { return _isDark; }
    // Stores the mode in the record and saves it.
    void SetIsDark(bool dark);

    virtual void SwapMode();
    virtual void ChangeMode(bool isDarkMode, bool withAnim);

protected:
    void Start() override;

private:
    bool _isDark = false;
};

}  // namespace el
