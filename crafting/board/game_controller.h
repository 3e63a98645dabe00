#pragma once
// The main board: reads the pointer each frame, lifts tiles from the board or out of the owned list,
// moves the lifted tile and resolves its drop (outside the board, on empty board, on another tile).
// A drop on a tile looks the pair up in the recipe chunks and turns a hit into a new owned element
// with its save, coins, merge count and mission check; a miss or a known result feeds the offers.
// It also draws elements the player does not own yet for rewards, missions and hints.
//
// Look-ups that wait for a chunk run on the board's own routines and end with it: when "Main" is
// unloaded nothing of a pending drop runs on, and every awaitable the offers may hold checks that
// the board still exists each time it resumes.
#include <functional>
#include <random>
#include <stop_token>
#include <string>
#include <vector>

#include "crafting/board/board_offers.h"
#include "crafting/board/board_rules.h"
#include "crafting/board/game_model.h"
#include "crafting/board/not_owned_picker.h"
#include "crafting/list/drag_element.h"
#include "crafting/list/main_gui.h"
#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/ref.h"

namespace el {

class DataLoader;

class GameController : public Component {
public:
    static constexpr int kMaxTilesOnBoard = 60;
    // Work of the not-owned pair search allowed in one frame before it waits for the next.
    static constexpr double kSearchBudgetSeconds = 0.002;
    // Nor does it go on in a frame already this far along (a merge frame with its save to come).
    static constexpr double kSearchFrameSeconds = 0.0025;

    struct MergeResult {
        bool success = false;
        std::string result;
    };
    struct CoupleMergeResult {
        bool success = false;
        std::string firstElement;
        std::string secondElement;
        std::string resultElement;
        CoupleMergeResult() = default;
        CoupleMergeResult(const CoupleMergeResult& other) = default;
        CoupleMergeResult& operator=(const CoupleMergeResult& other) = default;
    };

    // --- scene data
    Ref<MainGUI> _gameGUI;
    int _coinPerElement = 14;
    OfferLink<IPopupGet5Element> _get5ElemPopup;
    OfferLink<IMissionController> _missionController;
    OfferLink<IPopupDay2Element> _day2Element;
    OfferLink<IGetElementPopup> _getNewElement;
    // Another board's elements and recipes (explore mode); none on the main board.
    OfferLink<IBoardRules> _rules;
    // Uniform in [lo, hi); tests make it predictable.
    NotOwnedPicker::Random randomRange;

    GameController();

    // --- merge rules
    Co<MergeResult> TryMergeCouple(std::string item1, std::string item2);
    bool OnMergeNewElement(DragElement* newElement, const std::string& key, const std::string& name,
                           const std::string& icon, bool enaleSound);
    int GetUnlockedCount() const { return static_cast<int>(_gameModel.Count()); }
    std::vector<std::string> GetRandomListNotOwnedKey(int count);
    std::string GetRandomNotOwnedElementKey();
    void SpawnRandomNotOwnedDragElement(int count);
    Co<CoupleMergeResult> GetRandomNotOwnedElement();

    // Waits for the recipe data to be loaded, then fills the list with the owned elements, as the
    // first frame does when the data is there already. Ends without a list when the load failed.
    Co<> LoadingGame();

    // --- input and tiles
    void OnElementGUISelect(ElementGUI& entry);
    void OnElementGUITap(ElementGUI& entry);
    DragElement* SpawnNewDragElement(const std::string& key, const std::string& name, const std::string& icon,
                                     bool enableSound);
    std::vector<DragElement*> GetDragElementsAtPosition(ui::Vector2 screenPoint) const;
    static bool IsRectInsideAnother(const ui::RectTransform& a, const ui::RectTransform& b);
    void ReleaseElement(const std::vector<DragElement*>& tiles);
    void AddElement(const std::vector<DragElement*>& tiles);
    void CheckElementInCanvasCount();
    void ClearViewBoard();
    void EnableElementDarkMode(bool enable);
    std::vector<DragElement*> GetAllDragElement() const;
    DragElement* GetCurrentDragElem() const { return _draggingElement.get(); }
    DragElement* GetDragElement(int index) const;
    void UpdateLocalize();

    // --- reading
    const GameModel& model() const { return _gameModel; }
    bool isBusy() const { return _isBusy; }
    MainGUI* gui() const { return _gameGUI.get(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BuildList();
    static Co<> BuildListOnceLoaded(Ref<GameController> self);
    static Co<MergeResult> TryMergeCoupleFor(Ref<GameController> self, std::string item1, std::string item2);
    static Co<> HandleDraggingElementRelease(Ref<GameController> self);
    static Co<> PlaceElement(Ref<GameController> self, Ref<DragElement> tile, ui::Vector2 point);
    static Co<CoupleMergeResult> SearchNotOwnedPair(Ref<GameController> self);
    void HandleDragElement(DragElement& tile);
    void MissOutcome();
    void HitOutcome(DragElement* resultTile, const std::string& key, const std::string& name,
                    const std::string& icon);
    std::string MissionKey() const;
    const IndexTable* Index() const;
    // The name and icon of a key, from the rules or the recipe index.
    std::optional<BoardElement> ElementOf(const std::string& key) const;
    bool Live() const { return !_cts.stop_requested(); }

    Ref<DataLoader> _dataLoader;
    std::vector<Ref<DragElement>> _elementsInCanvas;  // oldest first
    Ref<DragElement> _draggingElement;
    bool _isPressing = false;
    GameModel _gameModel;
    bool _isBusy = false;
    bool releasePending_ = false;  // a drag-out whose finger was already up
    std::stop_source _cts;
    NotOwnedPicker picker_;
    std::mt19937 random_;
};

}  // namespace el
