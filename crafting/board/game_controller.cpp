/*
 * Plays the board: turns presses and list picks into tiles and drops into merges. Update lifts a
 * tile, moves it and starts the release coroutine, which looks the pair up, swaps both tiles for
 * the outcome and settles the rewards. Three fields tie this together: _draggingElement links the
 * lifted tile, _isBusy shuts out input while a drop is settled, and _elementsInCanvas lists the
 * tiles in the order they came, for the cap. Coroutines hold the board by Ref and fetch it again
 * after a wait, because it may be destroyed meanwhile.
 */
#include "crafting/board/game_controller.h"

#include <algorithm>
#include <chrono>
#include <numeric>
#include <unordered_set>

#include "crafting/data/data_loader.h"
#include "crafting/data/element_key.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"
#include "shell/popups/popup_manager.h"
#include "shell/sound/sound_fx_manager.h"
#include "shell/state/game_manager.h"

namespace el {
namespace {

ui::UiSystem* Ui(const Component& c) {
    return ui::UiSystem::Find(c.engine());
}

ui::Vector2 PointerNow(const Component& c) {
    ui::UiSystem* ui = Ui(c);
    return ui ? ui->pointerPosition() : ui::Vector2{};
}

// A live pointer is not enough: a pooled tile still exists while it is leaving or back in the
// pool. Null counts as not in use, so callers can pass a link's get() directly.
bool InUse(const DragElement* tile) {
    return tile && tile->poolState() == DragElement::PoolState::InUse;
}

// The world box of a rectangle: its corners' extremes, and its z.
struct WorldBox {
    ui::Vector2 min, max;
    float z;
};
// Starts from one corner and widens over all four, so a rotated or mirrored rectangle also gets a
// proper min and max. A rotated one gets the larger upright box around it.
WorldBox BoxOf(const ui::RectTransform& rect) {
    auto corners = rect.GetWorldCorners();
    WorldBox box{corners[0], corners[0], rect.position().z};
    for (const auto& c : corners) {
        box.min = {std::min(box.min.x, c.x), std::min(box.min.y, c.y)};
        box.max = {std::max(box.max.x, c.x), std::max(box.max.y, c.y)};
    }
    return box;
}

}  // namespace

GameController::GameController() : random_(std::random_device{}()) {
    // `hi` is left out, while the distribution includes both its ends, hence hi - 1: (0, 3) draws
    // 0, 1 or 2. Callers must make sure that hi is above lo, so an empty list has to be ruled out
    // before drawing from it.
    randomRange = [this](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi - 1)(random_); };
}

void GameController::Awake() {
    engine().SetTargetFrameRate(60);
}

// Null until the loader has finished, so a caller's one null test covers no loader, a load under
// way and a failed one.
const IndexTable* GameController::Index() const {
    DataLoader* loader = _dataLoader.get();
    return loader && loader->IsLoadFinished() ? &loader->IndexTable() : nullptr;
}

// Linked rules have the last word: a key they do not know yields nothing, even if the main index
// lists it.
std::optional<BoardElement> GameController::ElementOf(const std::string& key) const {
    if (IBoardRules* rules = _rules.get())
        return rules->Element(key);
    const IndexTable* index = Index();
    std::optional<ElementData> data = index ? index->Get(key) : std::nullopt;
    if (!data)
        return std::nullopt;
    return BoardElement{data->name, data->emoji};
}

std::string GameController::MissionKey() const {
    IMissionController* mission = _missionController.get();
    return mission ? mission->GetCurrentKey() : std::string();
}

// --- first frame and every frame ------------------------------------------------------------------

void GameController::Start() {
    // Replaces the link only when a loader exists; otherwise a link set beforehand stays.
    if (DataLoader* loader = DataLoader::Instance())
        _dataLoader = loader->SelfRef<DataLoader>();
    _cts = std::stop_source();
    GameManager* manager = GameManager::Instance();
    IBoardRules* rules = _rules.get();
    // The start comes from the rules or from the player's saved elements, never from both. With
    // neither rules nor a manager the board owns nothing at first.
    if (rules)
        _gameModel = GameModel(rules->StartKeys());
    else
        _gameModel = manager ? GameModel(manager->userData.unlockedElements) : GameModel();

    if (MainGUI* gui = _gameGUI.get()) {
        // The list needs the index for names; "Main" opens after it is read, but should it not be
        // there yet the list fills as soon as it is.
        if (rules || Index())
            BuildList();
        else
            StartCoroutine(LoadingGame());
        auto owner = shared_from_this();
        gui->onSelect.Add(owner, [this](ElementGUI& entry) { OnElementGUISelect(entry); });
        gui->onTap.Add(owner, [this](ElementGUI& entry) { OnElementGUITap(entry); });
    }
    // The offers are set up after the model is made, so SetUp can already ask the board what is
    // owned. The list may still be waiting for the index at this point.
    if (IPopupGet5Element* offer = _get5ElemPopup.get())
        offer->SetUp(*this);
    if (IMissionController* offer = _missionController.get())
        offer->SetUp(*this);
    if (IPopupDay2Element* offer = _day2Element.get())
        offer->SetUp(*this);
    if (IGetElementPopup* offer = _getNewElement.get())
        offer->SetUp(*this);
    if (GameManager* m = GameManager::Instance(); m && !rules)
        m->ShowBanner();
    if (ui::UiSystem* ui = Ui(*this))
        ui->multiTouchEnabled = false;
}

// Turns the owned keys into list entries in unlock order. Without a view, or with neither index
// nor rules, it does nothing, so the caller has to wait for the index on the main board.
void GameController::BuildList() {
    MainGUI* gui = _gameGUI.get();
    const IndexTable* index = Index();
    IBoardRules* rules = _rules.get();
    if (!gui || (!index && !rules))
        return;
    std::vector<ElementScrollData> start;
    start.reserve(_gameModel.Count());
    for (const std::string& key : _gameModel.unlockItems()) {
        if (rules) {
            if (std::optional<BoardElement> element = rules->Element(key))
                start.push_back({key, element->name, element->icon});
            else
                Log::Error("Owned element is not in the board's elements, it is left out of the list: " +
                           key);
            continue;
        }
        // `index` cannot be null here: the guard above lets a missing index through only with
        // rules, and that case has already moved on to the next key.
        std::optional<ElementView> element = index->Find(key);
        if (!element) {
            // Kept as owned; only the list cannot show what the index does not know.
            Log::Error("Owned element is not in the index, it is left out of the list: " + key);
            continue;
        }
        start.push_back({key, std::string(element->name), std::string(element->emoji)});
    }
    gui->CreateStartElements(std::move(start));
}

Co<> GameController::LoadingGame() {
    return BuildListOnceLoaded(SelfRef<GameController>());
}

// Takes a Ref rather than relying on `this`, so that a board destroyed during the load is noticed
// when the wait ends.
Co<> GameController::BuildListOnceLoaded(Ref<GameController> self) {
    GameController* board = self.get();
    DataLoader* loader = board ? board->_dataLoader.get() : nullptr;
    if (!loader)
        co_return;
    Async<bool> loaded = loader->Loaded();
    const bool ok = co_await loaded;
    // A failed load has already said why; the list stays empty.
    if (!ok)
        co_return;
    if (GameController* current = self.get())
        current->BuildList();
}

// Handles one frame of input in a fixed order: forget a lifted tile that was taken back, lift on a
// press, then drop or move. While a drop is being settled or a popup is open nothing happens here,
// so a release under a popup goes unseen; OnElementGUISelect copes with the tile left lifted by
// it.
void GameController::Update() {
    if (_isBusy)
        return;
    if (PopupManager* popups = PopupManager::Instance(); popups && popups->HasPopupOpening())
        return;
    ui::UiSystem* ui = Ui(*this);
    if (!ui)
        return;
    // A lifted tile that a board wipe or the cap took back is no longer lifted.
    if (_draggingElement && !InUse(_draggingElement.get()))
        _draggingElement = {};
    // A press is ignored while a tile is lifted, or a second tile would replace the first without
    // its OnEndDrag.
    if (ui->GetPointerDownThisFrame() && !_draggingElement) {
        std::vector<DragElement*> tiles = GetDragElementsAtPosition(ui->pointerPosition());
        if (!tiles.empty()) {
            _draggingElement = tiles.front()->SelfRef<DragElement>();
            tiles.front()->OnStartDrag();
        }
    }
    // Reads the link again, so a tile lifted just above is handled in this same frame: a press and
    // release within one frame still ends in a drop.
    if (DragElement* tile = _draggingElement.get()) {
        // releasePending_ stands for a release that came before the tile existed. No further
        // pointer-up would arrive for it, and the tile would stay stuck to the pointer.
        if (ui->GetPointerUpThisFrame() || releasePending_) {
            releasePending_ = false;
            StartCoroutine(HandleDraggingElementRelease(SelfRef<GameController>()));
        } else {
            HandleDragElement(*tile);
        }
    }
}

void GameController::OnDestroy() {
    _cts.request_stop();
}

void GameController::HandleDragElement(DragElement& tile) {
    MainGUI* gui = _gameGUI.get();
    if (!gui || !tile.gameObject().activeInHierarchy())
        return;
    // The pointer is in screen coordinates and the tile's position is not, so each move goes
    // through ScreenToBoard.
    tile.rectTransform().SetPosition(gui->ScreenToBoard(PointerNow(*this)));
}

// --- list picks ------------------------------------------------------------------------------------

void GameController::OnElementGUISelect(ElementGUI& entry) {
    // A drag out of the list. It is refused while the list scrolls, so that a swipe through the
    // entries does not pull a tile out.
    MainGUI* gui = _gameGUI.get();
    if (_isBusy || !gui || gui->IsScrolling())
        return;
    // A tile still lifted (its release went unseen under a popup) is put down where it is.
    if (DragElement* lifted = _draggingElement.get(); InUse(lifted))
        lifted->OnEndDrag();
    DragElement* tile = gui->CreateNewDragElement(entry.Key, entry.Name, entry.emoji());
    if (!tile)
        return;
    _draggingElement = tile->SelfRef<DragElement>();
    // A tile must be in the list only once: the cap counts entries, and ReleaseElement and the cap
    // take tiles out of it by their links.
    if (std::find(_elementsInCanvas.begin(), _elementsInCanvas.end(), _draggingElement) ==
        _elementsInCanvas.end())
        _elementsInCanvas.push_back(_draggingElement);
    tile->rectTransform().SetPosition(gui->ScreenToBoard(PointerNow(*this)));
    tile->OnStartDrag();
    if (SoundFXManager* sound = SoundFXManager::Instance())
        sound->PlayTap();
    // The finger left the screen in the very frame of the drag-out: the drop comes next frame.
    ui::UiSystem* ui = Ui(*this);
    releasePending_ = ui && !ui->pointerHeld();
}

void GameController::OnElementGUITap(ElementGUI& entry) {
    MainGUI* gui = _gameGUI.get();
    if (_isBusy || !gui || gui->IsScrolling())
        return;
    // A tap places a tile without lifting it, so _draggingElement stays as it is.
    SpawnNewDragElement(entry.Key, entry.Name, entry.emoji(), true);
}

// Serves both list taps and elements handed out as gifts. OnMergeNewElement does nothing for an
// owned key, so a tap only adds a tile, while a gift is also unlocked and listed; neither earns
// coins or merge count, which HitOutcome alone pays. Returns null when there is no view or it
// gives no tile.
DragElement* GameController::SpawnNewDragElement(const std::string& key, const std::string& name,
                                                 const std::string& icon, bool enableSound) {
    MainGUI* gui = _gameGUI.get();
    DragElement* tile = gui ? gui->SpawnNewDragElement(key, name, icon) : nullptr;
    if (!tile)
        return nullptr;
    Ref<DragElement> ref = tile->SelfRef<DragElement>();
    // Registers the tile before the cap is checked, so the newest stands last and older ones go
    // first.
    if (std::find(_elementsInCanvas.begin(), _elementsInCanvas.end(), ref) == _elementsInCanvas.end())
        _elementsInCanvas.push_back(ref);
    if (enableSound)
        if (SoundFXManager* sound = SoundFXManager::Instance())
            sound->PlayTap();
    OnMergeNewElement(tile, key, name, icon, enableSound);
    CheckElementInCanvasCount();
    return tile;
}

// --- the drop --------------------------------------------------------------------------------------

Co<> GameController::HandleDraggingElementRelease(Ref<GameController> self) {
    GameController* board = self.get();
    if (!board)
        co_return;
    Ref<DragElement> tile = board->_draggingElement;
    // The tile may have been taken back since the release was seen. Leaving before _isBusy is set
    // keeps the board open to input, and Update drops the stale link.
    if (!InUse(tile.get()))
        co_return;
    // Set before the wait, because a lookup may take several frames; Update and the list handlers
    // ignore input until it is cleared.
    board->_isBusy = true;
    tile->OnEndDrag();
    Co<> place = PlaceElement(self, tile, PointerNow(*board));
    co_await place;
    // PlaceElement has several early exits, so the lifted tile and the busy flag are cleared here,
    // after whichever one it took. Without this the board would stay shut to input.
    if (GameController* after = self.get()) {
        after->_draggingElement = {};
        after->_isBusy = false;
    }
}

// Settles a drop in one of three ways: a tile not wholly inside the view is removed, one dropped
// on no other tile stays where it is, and one dropped on another is merged with it. `point` is
// where the finger was at release, and the target is chosen by it, not by the tile's own box.
Co<> GameController::PlaceElement(Ref<GameController> self, Ref<DragElement> tileRef, ui::Vector2 point) {
    GameController* board = self.get();
    DragElement* tile = tileRef.get();
    MainGUI* gui = board ? board->gui() : nullptr;
    if (!board || !gui || !InUse(tile))
        co_return;
    ui::RectTransform* view = gui->viewRect.get();
    if (!view || !IsRectInsideAnother(tile->rectTransform(), *view)) {
        board->ReleaseElement({tile});
        co_return;
    }
    // _draggingElement must still be set here: the search leaves out the lifted tile, which would
    // otherwise be found as its own target.
    std::vector<DragElement*> targets = board->GetDragElementsAtPosition(point);
    if (targets.empty())
        co_return;
    Ref<DragElement> targetRef = targets.front()->SelfRef<DragElement>();
    // Both keys are copied before the wait. During it either tile can go back to the pool and be
    // given out again with another key.
    std::string key1 = tile->Key;
    std::string key2 = targets.front()->Key;

    Co<MergeResult> lookup = TryMergeCoupleFor(self, key1, key2);
    MergeResult found = co_await lookup;

    // Pointers taken before the wait may dangle by now, so the board and view are fetched again.
    board = self.get();
    gui = board ? board->gui() : nullptr;
    if (!board || !gui)
        co_return;
    // A recipe whose result has no element data counts as a miss, since there would be no name or
    // icon to show.
    const bool hit = found.success && board->ElementOf(found.result).has_value();
    std::vector<DragElement*> gone;
    // Checks each tile anew, because a wipe during the wait may already have taken one or both.
    // The merge goes on without them and still shows its outcome.
    for (const Ref<DragElement>& ref : {tileRef, targetRef})
        if (DragElement* t = ref.get(); InUse(t))
            gone.push_back(t);
    board->ReleaseElement(gone);

    // The dragged element is gone; the result, or on a miss the target's element, pops in under the
    // finger (where it is now, after any wait for a chunk).
    const std::string shown = hit ? found.result : key2;
    std::optional<BoardElement> data = board->ElementOf(shown);
    DragElement* newTile = nullptr;
    if (data) {
        newTile = gui->CreateNewDragElement(shown, data->name, data->icon);
        if (newTile) {
            newTile->rectTransform().SetPosition(gui->ScreenToBoard(PointerNow(*board)));
            board->AddElement({newTile});
        }
    }
    if (!hit) {
        board->MissOutcome();
        co_return;
    }
    // newTile may be null if the view gave no tile. The element is still unlocked and rewarded;
    // only the effect on the tile is skipped.
    board->HitOutcome(newTile, shown, data ? data->name : shown, data ? data->icon : std::string());
    board->_draggingElement = {};
}

void GameController::MissOutcome() {
    if (IPopupGet5Element* get5 = _get5ElemPopup.get())
        get5->Call();
}

// Settles the rewards of a pair that has a result. With rules linked they alone hear the outcome.
// Otherwise a new element earns merge count and coins and may complete a mission, while one
// already owned counts as a fruitless try towards the offers.
void GameController::HitOutcome(DragElement* resultTile, const std::string& key, const std::string& name,
                                const std::string& icon) {
    if (_rules.get()) {
        const bool madeNew = OnMergeNewElement(resultTile, key, name, icon, true);
        // The link is read again because OnNewElement ran in between and may have ended the rules.
        if (IBoardRules* still = _rules.get())
            still->OnMergeOutcome(madeNew);
        return;
    }
    if (OnMergeNewElement(resultTile, key, name, icon, true)) {
        if (GameManager* manager = GameManager::Instance()) {
            manager->AddMergeCount(1);
            if (GameManager* still = GameManager::Instance())
                still->AddCoin(_coinPerElement, true);
        }
        IPopupGet5Element* get5 = _get5ElemPopup.get();
        // The mission is not checked while the get-five offer is up, so one drop does not bring a
        // second offer on top of it.
        if (!get5 || !get5->IsOffered())
            if (IMissionController* mission = _missionController.get())
                mission->CheckMission(key);
        if (IGetElementPopup* hint = _getNewElement.get())
            hint->ResetAlertFailCount();
        return;
    }
    IMissionController* mission = _missionController.get();
    if (!mission || !mission->IsOffered())
        if (IPopupGet5Element* get5 = _get5ElemPopup.get())
            get5->Call();
    // Read after Call, which may itself have raised the offer. The hint's fail count then starts
    // again instead of growing under an offer.
    IPopupGet5Element* get5 = _get5ElemPopup.get();
    mission = _missionController.get();
    const bool offerPending = (get5 && get5->IsOffered()) || (mission && mission->IsOffered());
    if (IGetElementPopup* hint = _getNewElement.get()) {
        if (offerPending)
            hint->ResetAlertFailCount();
        else
            hint->OnCreateNewFail();
    }
}

// --- merge rules -----------------------------------------------------------------------------------

Co<GameController::MergeResult> GameController::TryMergeCouple(std::string item1, std::string item2) {
    return TryMergeCoupleFor(SelfRef<GameController>(), std::move(item1), std::move(item2));
}

// Waits a frame at a time while the chunk is on the way. A chunk that cannot be read, a key its
// chunk does not list, a loader that failed or is gone, and a board that is gone all end as a miss.
Co<GameController::MergeResult> GameController::TryMergeCoupleFor(Ref<GameController> self, std::string item1,
                                                                  std::string item2) {
    // Rules answer at once and a miss there is final; the main recipes are not tried afterwards.
    if (GameController* board = self.get())
        if (IBoardRules* rules = board->_rules.get()) {
            std::optional<std::string> result = rules->Merge(item1, item2);
            co_return result ? MergeResult{true, *result} : MergeResult{};
        }
    for (;;) {
        // Fetched on each pass, since the board or the loader can go away during the frame just
        // waited.
        GameController* board = self.get();
        DataLoader* loader = board ? board->_dataLoader.get() : nullptr;
        if (!board || !board->Live() || !loader || loader->Status() == LoaderStatus::Failed)
            co_return MergeResult{};
        PairLookup lookup = loader->Lookup(item1, item2);
        if (lookup.status == PairStatus::Found)
            co_return MergeResult{true, lookup.result};
        if (lookup.status == PairStatus::Miss)
            co_return MergeResult{};
        // Reached only while the chunk is pending; found and miss have both returned above.
        co_await NextFrame{};
    }
}

// Unlocks a key the board does not own yet and tells whether it did. The order matters: the key is
// in the model and the list before the tile plays its effect and before the rules are told, so
// OnNewElement finds a board that already owns it. A second call with the same key returns false
// and changes nothing.
bool GameController::OnMergeNewElement(DragElement* newElement, const std::string& key,
                                       const std::string& name, const std::string& icon, bool enaleSound) {
    if (_gameModel.Contains(key))
        return false;
    IBoardRules* rules = _rules.get();
    // With rules linked the player's saved elements are left alone; keeping a record is then up to
    // the rules.
    if (!rules)
        if (GameManager* manager = GameManager::Instance())
            manager->AddElement(key);
    _gameModel.Append(key);
    if (MainGUI* gui = _gameGUI.get())
        gui->CreateNewElement(key, name, icon);
    if (InUse(newElement) && newElement->gameObject().activeInHierarchy())
        newElement->OnNew(enaleSound);
    if (rules)
        rules->OnNewElement(*this, key);
    return true;
}

std::vector<std::string> GameController::GetRandomListNotOwnedKey(int count) {
    const IndexTable* index = Index();
    if (!index || index->Empty())
        return {};
    // Passes the current mission's key along so that the batch can leave it out.
    return picker_.PickBatch(*index, _gameModel, count, MissionKey(), randomRange);
}

std::string GameController::GetRandomNotOwnedElementKey() {
    const IndexTable* index = Index();
    if (!index || index->Empty())
        return {};
    // Unlike the batch, this draw is given no mission key, so the mission's element can come up.
    return picker_.PickOne(*index, _gameModel, randomRange);
}

// Spawns and thereby unlocks the drawn elements. Sound is on only for a single one: a count of 1
// plays the tap, while a count of 5 stays silent instead of playing five sounds at once.
void GameController::SpawnRandomNotOwnedDragElement(int count) {
    const IndexTable* index = Index();
    if (!index)
        return;
    for (const std::string& key : GetRandomListNotOwnedKey(count))
        if (std::optional<ElementData> data = index->Get(key))
            SpawnNewDragElement(key, data->name, data->emoji, count < 2);
}

Co<GameController::CoupleMergeResult> GameController::GetRandomNotOwnedElement() {
    return SearchNotOwnedPair(SelfRef<GameController>());
}

// The pair search the offers ask for: the first owned key is drawn at random; every owned partner it
// makes something new with is equally likely to be the answer; a first key with none is dropped and
// another drawn. Each first key's partners are read from its chunk at once rather than looked up one
// pair at a time, and the search pauses for the next frame once its share of this frame is used.
Co<GameController::CoupleMergeResult> GameController::SearchNotOwnedPair(Ref<GameController> self) {
    using Clock = std::chrono::steady_clock;
    GameController* board = self.get();
    if (!board)
        co_return CoupleMergeResult{};
    // Places in the model rather than copies of the keys: the model only grows, and copying a
    // long collection's keys would take a frame's share by itself.
    std::vector<std::uint32_t> firsts(board->_gameModel.Count());
    // Fills in the places 0, 1, 2 and so on, one for each key owned at the start of the search.
    // Keys unlocked while it runs are not tried as first keys, but do count as partners.
    std::iota(firsts.begin(), firsts.end(), 0u);
    auto sliceStart = Clock::now();
    while (!firsts.empty()) {
        board = self.get();
        if (!board || !board->Live())
            co_return CoupleMergeResult{};
        const auto pick = static_cast<std::size_t>(board->randomRange(0, static_cast<int>(firsts.size())));
        if (firsts[pick] >= board->_gameModel.Count())
            co_return CoupleMergeResult{};
        // Copied, because the search may wait below, and a model that grows meanwhile can move its
        // keys.
        const std::string first = board->_gameModel.unlockItems()[firsts[pick]];

        // Its chunk, waiting for it when it is not read yet (a probe look-up asks for it once).
        for (;;) {
            board = self.get();
            DataLoader* loader = board ? board->_dataLoader.get() : nullptr;
            if (!board || !board->Live() || !loader || loader->Status() == LoaderStatus::Failed)
                co_return CoupleMergeResult{};
            // The key is paired with itself only to learn the state of its chunk; whether that
            // pair makes anything does not matter. Any answer but pending ends the wait.
            if (loader->Lookup(first, first).status != PairStatus::Pending)
                break;
            co_await NextFrame{};
            // A new frame has begun, so the time spent waiting is not charged to the search.
            sliceStart = Clock::now();
        }
        board = self.get();
        DataLoader* loader = board ? board->_dataLoader.get() : nullptr;
        const IndexTable* index = board ? board->Index() : nullptr;
        if (!board || !loader || !index)
            co_return CoupleMergeResult{};

        struct Candidate {
            std::string partner;
            std::string result;
        };
        std::vector<Candidate> candidates;
        const ChunkTable* chunks = loader->ChunkTable();
        const Chunk* chunk = chunks ? chunks->Find(GetChunk(first)) : nullptr;
        std::optional<ElementKey> firstKey = ElementKey::Parse(first);
        // Stays empty when the chunk could not be read or does not list the key. There are then no
        // candidates, and the first key is dropped like any other without a partner.
        std::optional<ChunkElement> element = chunk && firstKey ? chunk->Find(*firstKey) : std::nullopt;
        if (element) {
            const std::string mission = board->MissionKey();
            // Partners already met, by code. With entries B to X and then B to Y, only X counts:
            // if X is owned, B is no candidate even though Y would be new, because the real merge
            // would give X.
            std::unordered_set<std::uint32_t> seen;
            for (const ChunkEntry& entry : element->to) {
                // Only a partner's first entry counts: the look-up of that pair stops at it.
                if (!entry.partner.Valid() || !seen.insert(entry.partner.Code()).second)
                    continue;
                if (!entry.result.Valid())
                    continue;
                std::string partner = entry.partner.Text();
                if (!board->_gameModel.Contains(partner))
                    continue;
                std::string result = entry.result.Text();
                // The result must be known to the index, new to the board and not the mission's
                // element, which the player is meant to find alone.
                if (!index->Contains(result) || board->_gameModel.Contains(result) || result == mission)
                    continue;
                candidates.push_back({std::move(partner), std::move(result)});
            }
        }
        if (!candidates.empty()) {
            // Each partner is in the list at most once, so a plain draw gives them equal chances.
            const auto at =
                static_cast<std::size_t>(board->randomRange(0, static_cast<int>(candidates.size())));
            CoupleMergeResult found;
            found.success = true;
            found.firstElement = first;
            found.secondElement = candidates[at].partner;
            found.resultElement = candidates[at].result;
            co_return found;
        }
        // Fills the gap with the last entry instead of shifting the rest, as the order of a random
        // draw does not matter: dropping place 1 of {0, 1, 2, 3} leaves {0, 3, 2}.
        firsts[pick] = std::move(firsts.back());
        firsts.pop_back();
        // Two limits, and either one ends the slice: the time this search has used, and the time
        // gone in the frame as a whole, which other work may have spent. They are tested between
        // first keys, so one key's partners are always read in full.
        if (std::chrono::duration<double>(Clock::now() - sliceStart).count() > kSearchBudgetSeconds ||
            board->engine().SecondsIntoFrame() > kSearchFrameSeconds) {
            co_await NextFrame{};
            sliceStart = Clock::now();
        }
    }
    // Every first key was tried without a new result, so the caller gets the empty answer.
    Log::Info("Not found Element");
    co_return CoupleMergeResult{};
}

// --- tiles -----------------------------------------------------------------------------------------

std::vector<DragElement*> GameController::GetDragElementsAtPosition(ui::Vector2 screenPoint) const {
    // Returns the tiles under a point, front to back, without the lifted one. A tile can appear
    // more than once if several of its graphics are hit; Update and PlaceElement use only the
    // first.
    std::vector<DragElement*> tiles;
    ui::UiSystem* ui = Ui(*this);
    if (!ui)
        return tiles;
    std::vector<ui::RaycastResult> hits = ui->RaycastAll(screenPoint);
    DragElement* lifted = _draggingElement.get();
    for (const ui::RaycastResult& hit : hits) {
        GameObject* object = hit.object();
        // The hit may be a child of the tile, such as its text, so the tile is looked for up the
        // parents.
        DragElement* tile = object ? object->GetComponentInParent<DragElement>() : nullptr;
        if (tile && tile != lifted)
            tiles.push_back(tile);
    }
    // Something over the board at that point (the list, a panel, a button) hides what lies below.
    if (!hits.empty()) {
        GameObject* top = hits.front().object();
        // Only an Image outside any tile hides what is below; a bare text on top does not. The
        // lifted tile belongs to a tile, so it never hides the target under it.
        if (top && !top->GetComponentInParent<DragElement>() && top->GetComponent<ui::Image>())
            tiles.clear();
    }
    return tiles;
}

bool GameController::IsRectInsideAnother(const ui::RectTransform& a, const ui::RectTransform& b) {
    const WorldBox inner = BoxOf(a);
    const WorldBox outer = BoxOf(b);
    // Touching edges count as inside: a tile from 0 to 100 fits a view from 0 to 100, one reaching
    // 100.5 does not. The z values are compared exactly, so both rectangles must lie on the same
    // plane.
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
           inner.max.y <= outer.max.y && inner.z == outer.z;
}

// Takes tiles off the board in two steps: each leaves the list and is marked Leaving at once, and
// goes back to the pool only when OnMerge calls back. A null, leaving or repeated tile is skipped,
// so none is returned twice.
void GameController::ReleaseElement(const std::vector<DragElement*>& tiles) {
    MainGUI* gui = _gameGUI.get();
    for (DragElement* tile : tiles) {
        if (!InUse(tile))
            continue;
        Ref<DragElement> ref = tile->SelfRef<DragElement>();
        std::erase(_elementsInCanvas, ref);
        tile->SetPoolState(DragElement::PoolState::Leaving);
        Ref<MainGUI> owner = gui ? gui->SelfRef<MainGUI>() : Ref<MainGUI>{};
        // The callback can come after the view or the tile is destroyed, so it holds links to both
        // and does nothing if either is gone.
        tile->OnMerge([owner, ref] {
            MainGUI* g = owner.get();
            DragElement* t = ref.get();
            if (g && t)
                g->ReturnDragElement(*t);
        });
    }
}

// OnInstantiate runs for the whole batch before any tile is registered, and the cap is checked
// once at the end instead of after each tile.
void GameController::AddElement(const std::vector<DragElement*>& tiles) {
    for (DragElement* tile : tiles)
        if (tile)
            tile->OnInstantiate();
    for (DragElement* tile : tiles) {
        if (!tile)
            continue;
        Ref<DragElement> ref = tile->SelfRef<DragElement>();
        if (std::find(_elementsInCanvas.begin(), _elementsInCanvas.end(), ref) == _elementsInCanvas.end())
            _elementsInCanvas.push_back(ref);
    }
    CheckElementInCanvasCount();
}

// The oldest go back to the pool at once, never the tile under the finger.
void GameController::CheckElementInCanvasCount() {
    // Clears out tiles that are gone or leaving first, or they would count towards the cap and
    // push out tiles still in play.
    std::erase_if(_elementsInCanvas, [](const Ref<DragElement>& t) { return !InUse(t.get()); });
    MainGUI* gui = _gameGUI.get();
    DragElement* lifted = _draggingElement.get();
    std::size_t at = 0;
    while (_elementsInCanvas.size() > static_cast<std::size_t>(kMaxTilesOnBoard) &&
           at < _elementsInCanvas.size()) {
        DragElement* tile = _elementsInCanvas[at].get();
        // Steps over the lifted tile. With one tile too many and the lifted one at place 0, the
        // tile at place 1 goes instead. After an erase `at` stays put, because the next tile has
        // moved into its place.
        if (tile == lifted) {
            ++at;
            continue;
        }
        _elementsInCanvas.erase(_elementsInCanvas.begin() + static_cast<std::ptrdiff_t>(at));
        // Goes straight back without OnMerge, so no callback is pending for it.
        if (gui && tile)
            gui->ReturnDragElement(*tile);
    }
}

void GameController::ClearViewBoard() {
    // Works on a fresh list of pointers, which ReleaseElement needs because it erases from
    // _elementsInCanvas as it goes.
    ReleaseElement(GetAllDragElement());
}

// Reaches only the tiles on the board now; one added later does not get the mode from here.
void GameController::EnableElementDarkMode(bool enable) {
    for (DragElement* tile : GetAllDragElement())
        tile->DarkMode(enable);
}

// The pointers are good for immediate use only: a tile can be returned or destroyed later, so hold
// a Ref across a wait.
std::vector<DragElement*> GameController::GetAllDragElement() const {
    std::vector<DragElement*> tiles;
    for (const Ref<DragElement>& ref : _elementsInCanvas)
        if (DragElement* tile = ref.get(); InUse(tile))
            tiles.push_back(tile);
    return tiles;
}

// `index` counts the tiles in use in the order they came, so it shifts when an earlier tile
// leaves. Negative or too large gives null.
DragElement* GameController::GetDragElement(int index) const {
    std::vector<DragElement*> tiles = GetAllDragElement();
    if (index < 0 || static_cast<std::size_t>(index) >= tiles.size())
        return nullptr;
    return tiles[static_cast<std::size_t>(index)];
}

void GameController::UpdateLocalize() {
    for (DragElement* tile : GetAllDragElement())
        tile->UpdateLocalization();
}

}  // namespace el
