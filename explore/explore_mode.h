#pragma once
// The scene "Explore": the loaded theme, the rules the shared board plays it by, its progress bar,
// the completion popup, the hint and the dark-mode view.
//
// The board is the main game's GameController with this scene's rules linked: tiles, pooling, the
// drag and the drop are the board's; the theme's elements, its recipes, its save entry and the end
// of the game are explore's.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "crafting/board/board_rules.h"
#include "explore/theme_data.h"
#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/ref.h"
#include "shell/popups/popup_base.h"
#include "shell/state/singleton.h"

namespace el {

class GameController;
class UIParticleEmitter;
class UIElement;
namespace ui {
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Text;
}  // namespace ui

// The chosen theme of this scene: its catalogue record, elements and recipes. Refuses a theme that
// the catalogue lacks or whose file is missing or damaged as a whole (`Loaded()` false, `error()`).
class ExploreLoader : public Singleton<ExploreLoader> {
public:
    // --- scene data
    ListExploreThemeData listThemeData;
    std::filesystem::path packageDir;

    const ExploreThemeData* currentThemeData() const { return current_ ? &*current_ : nullptr; }
    bool Loaded() const { return table_.has_value(); }
    const std::string& error() const { return error_; }
    // Empty when the theme was refused.
    const ThemeTable& IndexTable() const { return table_ ? *table_ : empty_; }
    std::optional<ThemeRecipe> GetMergeResultRecipe(const std::string& key1, const std::string& key2) const;
    void ReadData();

protected:
    void OnAwake() override;

private:
    std::optional<ExploreThemeData> current_;
    std::optional<ThemeTable> table_;
    ThemeTable empty_;
    std::string error_;
};

class ExploreProgressCounter : public Component {
public:
    Ref<ui::Image> _fillBar;
    Ref<ui::Text> _countText;
    Ref<GameObject> _shineFX;

    // "current/total"; a total of 0 shows an empty bar.
    void CountProgress(int current, int total);
    void OnCollectComplete();
};

class ExplorePopupComplete : public PopupBase {
public:
    static constexpr int kReward = 1000;
    static constexpr double kOpenDelay = 2.0;

    Ref<UIParticleEmitter> _confentiFX;
    Ref<ui::RectTransform> _coinIcon;
    Ref<ui::Text> _coinText;

    // The confetti now, the popup with its reward 2 s later.
    void OnComplete();
    void OpenPopup() override;
    // The next button: back home on the explore page.
    void NewMode();
    // The home button: back to the plain home screen.
    void ReturnHome();
};

class ExploreController;

// The hint button and its popup: one recipe that makes an element the player lacks from owned
// parents, for a rewarded ad; a notice instead when none exists. An alert bubble calls attention to
// it after idle time or five merges in a row that made nothing new.
class ExploreHint : public PopupBase {
public:
    static constexpr int kFailsToAlert = 5;

    // --- scene data
    Ref<ExploreController> controller;
    Ref<UIElement> _first;
    Ref<UIElement> _second;
    Ref<UIElement> _result;
    Ref<ui::CanvasGroup> _unlockNoti;
    Ref<ui::CanvasGroup> _notiGroup;  // the alert bubble
    float _alertThreshold = 15;
    float _interactiveThreshold = 10;

    void OpenPopup() override;
    void ClosePopup() override;
    void OnClaim();
    void OnCreateNewFail();
    void ResetAlertFailCount() { _failCount = 0; }
    void EnableThreshold() { _canAlert = true; }

    // --- reading
    const std::optional<ThemeRecipe>& recipe() const { return _recipeResult; }
    int failCount() const { return _failCount; }
    bool alerting() const { return static_cast<bool>(c_showAlert); }

protected:
    void Update() override;

private:
    bool LoadingData();
    void ShowAlert();
    static Co<> AlertCoro(Ref<ExploreHint> self);
    void OnUnlockedAll();

    std::optional<ThemeRecipe> _recipeResult;
    int _failCount = 0;
    bool _canAlert = true;
    float _timeCounter = 0;
    Coroutine c_showAlert;
};

// The scene's dark view: the frames and texts it recolours, the content frame in the theme's colour
// in light mode. It reads and writes the record's dark-mode flag.
class ExploreDarkView : public Component {
public:
    struct Paint {
        Ref<ui::Graphic> graphic;
        ui::Color light;
        ui::Color dark;
    };
    std::vector<Paint> paints;
    Ref<ui::Graphic> _contentFrame;
    ui::Color _contentDark{0, 0, 0, 1};
    double duration = 1.0;

    void ChangeMode(bool isDarkMode, bool withAnim);
    void SwapMode();
    bool isDarkMode() const { return dark_; }

protected:
    void Start() override;

private:
    bool dark_ = false;
};

class ExploreController : public Component, public IBoardRules {
public:
    // --- scene data
    Ref<GameController> _board;
    Ref<ExploreProgressCounter> _progressCounter;
    Ref<ExplorePopupComplete> _popupComplete;
    Ref<ExploreHint> _popupHint;
    Ref<GameObject> _themeError;  // shown when the theme was refused, with its way home

    // --- IBoardRules
    std::vector<std::string> StartKeys() override;
    std::optional<BoardElement> Element(const std::string& key) const override;
    std::optional<std::string> Merge(const std::string& key1, const std::string& key2) const override;
    void OnNewElement(GameController& board, const std::string& key) override;
    void OnMergeOutcome(bool madeNew) override;

    // The hint's recipe: see FindThemeHint.
    std::optional<ThemeRecipe> GetRandomNotOwnedElement() const;
    // A tile of the element at a random spot of the board, owned from then on.
    void SpawnNewDragElement(const std::string& key, bool enableSound);
    void OnClickReturnHome();
    void ClearViewBoard();

    // --- reading
    const std::string& themeID() const { return _currentThemeID; }
    int OwnedCount() const;
    int TotalCount() const;

protected:
    void Start() override;

private:
    const ThemeTable& Theme() const;
    std::string _currentThemeID = DataContainterDefaultTheme();
    static std::string DataContainterDefaultTheme() { return "1"; }
    bool started_ = false;
};

}  // namespace el
