#pragma once
// Builders for the home screen around the main board: the coin and ticket counters of the header,
// the mission bar and the gameplay-hint button on the board, the offers' popups, and the coin and
// ticket flights over everything. The offers are linked into the board's controller. Without
// textures (headless tests) everything is drawn in plain colours.
namespace el {

class CoinManager;
class GameController;
class GameObject;
class GetElementPopup;
class Localization;
class MissionController;
class PopupDay2Element;
class PopupGet5Element;
class PopupHint;
class PopupMission;
class PopupMissionComplete;
class PopupMissionFail;
class PopupNeedHint;
class Scene;
class TicketManager;
class UiArt;
namespace ui {
class Button;
}

struct HomeScreen {
    CoinManager* coins = nullptr;
    TicketManager* tickets = nullptr;
    MissionController* missions = nullptr;
    PopupMission* missionOffer = nullptr;
    PopupMissionComplete* missionComplete = nullptr;
    PopupMissionFail* missionFail = nullptr;
    PopupHint* missionHint = nullptr;
    PopupNeedHint* needHint = nullptr;
    GetElementPopup* gameplayHint = nullptr;
    PopupGet5Element* get5 = nullptr;
    PopupDay2Element* day2 = nullptr;
    GameObject* missionBar = nullptr;
    ui::Button* missionHintButton = nullptr;
    ui::Button* gameplayHintButton = nullptr;
};

// Everything above on `canvas` (the scene's camera canvas, after the board and the list were built).
// Its texts follow `texts` (the UI-text library, sheet assets/i18n/home.json) when there is one.
HomeScreen BuildHomeScreen(Scene& scene, GameObject& canvas, GameController& board, UiArt& art,
                           Localization* texts = nullptr);

}  // namespace el
