/*
 * Runs the element list and the supply of board tiles. CreateNewElement makes, binds and records
 * an entry; its drag or tap comes back through the handlers and is passed on to onSelect or onTap
 * at the end of the frame. allUIElements keeps the order of creation, and sorting moves just the
 * objects under their holder, which is how SortByTime can restore that order. Search and
 * CloseSearch switch entries on and off without touching the order. Tiles come from an object pool
 * built on first need, and darkMode_ is the mode that new entries and tiles take.
 */
#include "crafting/list/game_gui.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/canvas.h"
#include "shell/state/game_manager.h"
#include "shell/widgets/element_language.h"

namespace el {

GameGUI::GameGUI() : random_(std::random_device{}()) {
    randomFloat = [this](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random_);
    };
}

GameGUI::~GameGUI() = default;

void GameGUI::Awake() {
    if (GameManager* manager = GameManager::Instance())
        darkMode_ = manager->userData.isDarkMode;
}

void GameGUI::Start() {
    UpdateCount();
    languageChanged_ =
        ElementLanguage::Of(engine()).languageChanged.Subscribe([this] { OnLanguageChanged(); });
}

void GameGUI::OnLanguageChanged() {
    // The entries relabel themselves on the same event, in an order not fixed here. Sorting reads
    // the shown names, so it waits for the end of the frame, when they have changed.
    StartCoroutine(ResortAtEndOfFrame(SelfRef<GameGUI>()));
}

Co<> GameGUI::ResortAtEndOfFrame(Ref<GameGUI> self) {
    co_await EndOfFrame{};
    // The list may be gone by now, or switched to SortByTime, so both are tested after the wait.
    if (GameGUI* gui = self.get(); gui && gui->sortingByName)
        gui->SortByName();
}

bool GameGUI::IsScrolling() const {
    GameScroll* scroll = _elementScroll.get();
    return scroll && scroll->IsScrolling();
}

const NameCollator& GameGUI::Collator() {
    // Rebuilt when culture has changed since the last call, which ends the life of a reference
    // handed out earlier.
    if (!collator_ || collator_->culture() != culture)
        collator_ = std::make_unique<NameCollator>(culture);
    return *collator_;
}

// --- entries ---------------------------------------------------------------------------------------

void GameGUI::BindEntry(ElementGUI& entry) {
    // A reused entry still carries the handlers of its last binding; added again without this, one
    // tap would be raised twice.
    entry.onDrag.Remove(entry.listDragBinding);
    entry.onTap.Remove(entry.listTapBinding);
    auto owner = shared_from_this();
    entry.listDragBinding = entry.onDrag.Add(owner, [this](ElementGUI& e) { OnElementSelect(e); });
    entry.listTapBinding = entry.onTap.Add(owner, [this](ElementGUI& e) { OnElementTap(e); });
}

void GameGUI::OnElementSelect(ElementGUI& entry) {
    StartCoroutine(RaiseAtEndOfFrame(SelfRef<GameGUI>(), entry.SelfRef<ElementGUI>(), true));
}

void GameGUI::OnElementTap(ElementGUI& entry) {
    StartCoroutine(RaiseAtEndOfFrame(SelfRef<GameGUI>(), entry.SelfRef<ElementGUI>(), false));
}

Co<> GameGUI::RaiseAtEndOfFrame(Ref<GameGUI> self, Ref<ElementGUI> entry, bool select) {
    co_await EndOfFrame{};
    // Either object can be destroyed before the frame ends, so the coroutine holds Refs and looks
    // both up again after the wait.
    GameGUI* gui = self.get();
    ElementGUI* e = entry.get();
    if (!gui || !e)
        co_return;
    if (select)
        gui->onSelect.Invoke(*e);
    else
        gui->onTap.Invoke(*e);
}

ElementGUI* GameGUI::CreateNewElement(const std::string& key, const std::string& name,
                                      const std::string& emoji) {
    ui::RectTransform* holder = _elementGUIHolder.get();
    if (!holder || !makeElementGUI)
        return nullptr;
    ElementGUI& entry = makeElementGUI(holder->gameObject());
    entry.Create(key, name, emoji);
    BindEntry(entry);
    entry.DarkMode(darkMode_, false);
    // During a search activeNewElement is false, so a new entry stays hidden until the search
    // closes or runs again.
    entry.gameObject().SetActive(activeNewElement);
    allUIElements.push_back(entry.SelfRef<ElementGUI>());
    UpdateCount();
    if (sortingByName)
        SortByName();
    return &entry;
}

void GameGUI::PopulateElement(const std::vector<std::pair<std::string, ElementData>>& elements) {
    for (const auto& [key, data] : elements)
        CreateNewElement(key, data.name, data.emoji);
}

// Each value in order is an index into allUIElements: {2, 0, 1} puts the third entry first, then
// the first, then the second. Indexes must fit the vector as it is now, so callers drop dead
// entries before building them.
void GameGUI::ApplySiblingOrder(const std::vector<std::size_t>& order) {
    for (std::size_t place = 0; place < order.size(); ++place)
        if (ElementGUI* entry = allUIElements[order[place]].get())
            entry->gameObject().SetSiblingIndex(static_cast<int>(place));
}

void GameGUI::SortByName() {
    sortingByName = true;
    // Dead refs go first: the loop below dereferences each one without a test.
    std::erase_if(allUIElements, [](const Ref<ElementGUI>& e) { return !e; });
    const NameCollator& collator = Collator();
    std::vector<std::string> keys;
    keys.reserve(allUIElements.size());
    for (auto& ref : allUIElements) {
        ui::Text* text = ref->nameText.get();
        keys.push_back(collator.SortKey(text ? text->text() : ref->Name));
    }
    std::vector<std::size_t> order(allUIElements.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Indexes are sorted rather than the vector, which keeps the creation order. Being stable, the
    // sort leaves entries with equal keys in that order too.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    ApplySiblingOrder(order);
}

void GameGUI::SortByTime() {
    sortingByName = false;
    std::erase_if(allUIElements, [](const Ref<ElementGUI>& e) { return !e; });
    std::vector<std::size_t> order(allUIElements.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    ApplySiblingOrder(order);
}

void GameGUI::Search(std::string_view keyword) {
    if (keyword.empty()) {
        CloseSearch();
        return;
    }
    const NameCollator& collator = Collator();
    // Keyword and shown name are lowered by the same collator, and the keyword may match anywhere
    // in the name.
    const std::string k = collator.Lower(keyword);
    std::vector<ElementGUI*> matches;
    for (auto& ref : allUIElements)
        if (ElementGUI* entry = ref.get()) {
            ui::Text* text = entry->nameText.get();
            if (collator.Lower(text ? text->text() : entry->Name).find(k) != std::string::npos)
                matches.push_back(entry);
        }
    if (GameObject* close = _closeSearchBtn.get())
        close->SetActive(true);
    activeNewElement = false;
    if (GameObject* notFound = _notFoundText.get())
        notFound->SetActive(matches.empty());
    for (auto& ref : allUIElements)
        if (ElementGUI* entry = ref.get())
            entry->gameObject().SetActive(std::find(matches.begin(), matches.end(), entry) != matches.end());
}

void GameGUI::CloseSearch() {
    activeNewElement = true;
    if (GameObject* close = _closeSearchBtn.get())
        close->SetActive(false);
    if (GameObject* notFound = _notFoundText.get())
        notFound->SetActive(false);
    for (auto& ref : allUIElements)
        if (ElementGUI* entry = ref.get())
            entry->gameObject().SetActive(true);
}

void GameGUI::UpdateCount() {
    if (ui::Text* text = countText.get())
        text->SetText(std::to_string(allUIElements.size()) + "/" + std::to_string(maxCount));
}

void GameGUI::SetMaxCount(int max) {
    maxCount = max;
    UpdateCount();
}

void GameGUI::EnableDarkMode(bool enable) {
    darkMode_ = enable;
    for (auto& ref : allUIElements)
        if (ElementGUI* entry = ref.get())
            entry->DarkMode(enable, true);
    if (ElementGUI* entry = elementGUITemplate.get())
        entry->DarkMode(enable, true);
    if (DragElement* tile = dragElementTemplate.get())
        tile->DarkMode(enable);
}

// The index counts in creation order, whatever the sort on screen. The result is also null for an
// entry that has been destroyed.
ElementGUI* GameGUI::GetElementGUI(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= allUIElements.size())
        return nullptr;
    return allUIElements[static_cast<std::size_t>(index)].get();
}

// --- board tiles -----------------------------------------------------------------------------------

ObjectPool* GameGUI::Pool() {
    if (pool_)
        return pool_.get();
    ui::RectTransform* holder = _elementDragHolder.get();
    // Nothing is stored on failure, so a later call tries again and succeeds once the holder and
    // the factory are set.
    if (!holder || !makeDragElement) {
        Log::Error("Board has no tile holder or tile template: " + gameObject().Path());
        return nullptr;
    }
    ObjectPool::Factory make = [this](GameObject& parent) -> GameObject& {
        return makeDragElement(parent).gameObject();
    };
    if (DragElement* templateTile = dragElementTemplate.get())
        pool_ =
            std::make_unique<ObjectPool>(templateTile->gameObject(), holder->gameObject(), std::move(make));
    else
        pool_ = std::make_unique<ObjectPool>(holder->gameObject(), std::move(make));
    return pool_.get();
}

DragElement* GameGUI::CreateNewDragElement(const std::string& key, const std::string& name,
                                           const std::string& emoji) {
    ObjectPool* pool = Pool();
    GameObject* object = pool ? pool->Get() : nullptr;
    DragElement* tile = object ? object->GetComponent<DragElement>() : nullptr;
    if (!tile)
        return nullptr;
    // A reused tile still reads Pooled, and ReturnDragElement would turn it away if that were
    // left.
    tile->SetPoolState(DragElement::PoolState::InUse);
    tile->Create(key, name, emoji);
    tile->ApplyDarkMode(darkMode_, false);
    object->SetActive(true);
    return tile;
}

DragElement* GameGUI::SpawnNewDragElement(const std::string& key, const std::string& name,
                                          const std::string& emoji) {
    DragElement* tile = CreateNewDragElement(key, name, emoji);
    ui::RectTransform* view = viewRect.get();
    if (!tile || !view)
        return tile;
    ui::Vector3 centre = view->position();
    // Within 1 unit across and 4 up or down of the view's centre: at (0, 2), x falls between -1
    // and 1 and y between -2 and 6.
    float x = randomFloat(centre.x - 1, centre.x + 1);
    float y = randomFloat(centre.y - 4, centre.y + 4);
    tile->rectTransform().SetPosition({x, y, 0});
    return tile;
}

bool GameGUI::ReturnDragElement(DragElement& tile) {
    if (tile.poolState() == DragElement::PoolState::Pooled)
        return false;
    // Marked before the pool is asked, so a second return of the same tile stops at the test
    // above. A Leaving tile passes that test.
    tile.SetPoolState(DragElement::PoolState::Pooled);
    ObjectPool* pool = Pool();
    return pool && pool->Return(tile.gameObject());
}

ui::Vector3 GameGUI::ScreenToBoard(ui::Vector2 screen) const {
    ui::RectTransform* rect = canvasRect.get();
    ui::Canvas* canvas = rect ? rect->rootCanvas() : nullptr;
    ui::Vector2 world = canvas ? canvas->ScreenToWorld(screen) : screen;
    return {world.x, world.y, 0};
}

int GameGUI::PooledTiles() const {
    // Reads pool_ and not Pool(), so counting never builds the pool.
    return pool_ ? pool_->CountInactive() : 0;
}

int GameGUI::TilesInUse() const {
    return pool_ ? pool_->CountActive() : 0;
}

}  // namespace el
