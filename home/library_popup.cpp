/*
 * Shows the owned elements in rows of tiles, in unlock order, by name or as search results.
 * OpenPopup turns the unlocked keys into index positions in `owned_`; `byName_` and
 * `searchResult_` hold places in `owned_`, not index positions, and `shown_` picks the order the
 * list reads. Both go stale when `owned_` changes, which is why OpenPopup ends in CloseSearch.
 * With many elements and no name table yet, sorting and searching are put off to a coroutine that
 * retries them.
 */
#include "home/library_popup.h"

#include <algorithm>

#include "crafting/data/data_loader.h"
#include "crafting/list/dark_mode_signal.h"
#include "home/recipe_path_popup.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/save_store.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "shell/sound/sound_fx_manager.h"
#include "shell/state/game_manager.h"
#include "shell/widgets/element_language.h"

namespace el {

// The popup's handler for OnClick records the element as tapped, which keeps the badge off when
// the tile is filled again; hiding it here deals with the tile on screen.
void LibraryItem::ClickDetail() {
    OnClick.Invoke(Key);
    if (GameObject* badge = _iconNew.get())
        badge->SetActive(false);
}

void LibraryPopupUpdate::Awake() {
    if (RecyclingListView* list = listView())
        list->SetDataSource(this);
    // Shown rows follow a switch of the dark mode; rows filled later read the record.
    darkMode_ = DarkModeSignal::OnEnableDarkMode.Subscribe([self = SelfRef<LibraryPopupUpdate>()](bool) {
        LibraryPopupUpdate* library = self.get();
        if (RecyclingListView* list = library ? library->listView() : nullptr)
            if (list->NumberOfCells() > 0)
                list->ReloadData(static_cast<float>(list->NormalizedScrollPosition()));
    });
    // A name order or a search by name follows the language, once every view has heard of it.
    languageChanged_ =
        ElementLanguage::Of(engine()).languageChanged.Subscribe([self = SelfRef<LibraryPopupUpdate>()] {
            if (LibraryPopupUpdate* library = self.get())
                library->StartCoroutine(ResortAtEndOfFrame(self));
        });
}

// Static and given a Ref, because the popup can be destroyed during the wait; the pointer is
// therefore taken after it.
Co<> LibraryPopupUpdate::ResortAtEndOfFrame(Ref<LibraryPopupUpdate> self) {
    co_await EndOfFrame{};
    LibraryPopupUpdate* library = self.get();
    if (library == nullptr)
        co_return;
    // A search goes first, since closing it restores the name order anyway. Unlock order does not
    // depend on names and needs no new sort.
    if (library->_isSearching)
        library->Search(library->keyword_);
    else if (library->_sortingByName)
        library->SortByName();
}

void LibraryPopupUpdate::OnDestroy() {
    darkMode_.Disconnect();
    languageChanged_.Disconnect();
    PopupBase::OnDestroy();
}

// Null until loading has finished, so callers work with the complete index or with none.
const IndexTable* LibraryPopupUpdate::Index() const {
    DataLoader* loader = DataLoader::Instance();
    return loader && loader->IsLoadFinished() ? &loader->IndexTable() : nullptr;
}

std::string LibraryPopupUpdate::ShownName(std::string_view englishName) const {
    if (const ElementLanguage* language = ElementLanguage::Find(engine()))
        return language->Translate(englishName);
    return std::string(englishName);
}

// The collator is kept until `culture` changes. The returned reference ends with it, so do not
// hold it across such a change.
const NameCollator& LibraryPopupUpdate::Collator() {
    if (!collator_ || collator_->culture() != culture)
        collator_ = std::make_unique<NameCollator>(culture);
    return *collator_;
}

// A table whose count differs from the index counts as missing, because it is looked up by index
// position. The shared pointer keeps it alive for the caller even if it is replaced meanwhile.
std::shared_ptr<const NameTable> LibraryPopupUpdate::Table() const {
    const IndexTable* index = Index();
    std::shared_ptr<const NameTable> table = nameTables ? nameTables() : nullptr;
    return table && index && table->Count() == index->Count() ? table : nullptr;
}

// --- opening ---------------------------------------------------------------------------------------

void LibraryPopupUpdate::OpenPopup() {
    PopupBase::OpenPopup();
    owned_.clear();
    tapped_.clear();
    const IndexTable* index = Index();
    GameManager* manager = GameManager::Instance();
    std::size_t unknown = 0;
    if (index && manager) {
        const std::vector<std::string>& keys = manager->userData.unlockedElements;
        owned_.reserve(keys.size());
        for (const std::string& key : keys) {
            if (auto position = index->PositionOf(key))
                owned_.push_back(static_cast<std::uint32_t>(*position));
            else
                ++unknown;
        }
    }
    // An owned key the index lacks has nothing to show; it stays owned.
    if (unknown > 0)
        Log::Warning("Library leaves out owned elements the index lacks: " + std::to_string(unknown));
    // Without a stored count nothing is new. With 50 stored and 53 owned, places 50, 51 and 52 get
    // a badge. The minimum covers a stored count larger than what is owned now.
    seen_ = owned_.size();
    if (manager) {
        const auto stored = manager->saveStore().Load<std::int64_t>(kSeenKey, -1);
        if (stored >= 0)
            seen_ = std::min<std::size_t>(static_cast<std::size_t>(stored), owned_.size());
    }
    if (ui::Text* total = _totalText.get())
        total->SetText(std::to_string(owned_.size()) + "/" + std::to_string(index ? index->Count() : 0));
    if (ui::InputField* field = _searchField.get()) {
        field->SetTextWithoutNotify("");
        field->DeactivateInputField();
    }
    // Clears the search state and reloads the rows in the order last chosen, which
    // `_sortingByName` keeps between openings.
    CloseSearch();
}

// Stores the size of `owned_`, which leaves out keys the index lacks, because OpenPopup compares
// the number with that same size.
void LibraryPopupUpdate::SaveSeen() {
    if (GameManager* manager = GameManager::Instance())
        manager->saveStore().Save<std::int64_t>(kSeenKey, static_cast<std::int64_t>(owned_.size()));
}

void LibraryPopupUpdate::ClosePopup() {
    if (!isProcessing && isOpening)
        SaveSeen();
    PopupBase::ClosePopup();
}

void LibraryPopupUpdate::OnClickX() {
    if (GameManager* manager = GameManager::Instance())
        manager->ShowInterAds("");
    ClosePopup();
    if (SoundFXManager* sound = SoundFXManager::Instance())
        sound->PlayBtnClick();
}

void LibraryPopupUpdate::OnClickItem(const std::string& key) {
    RecipePopup* recipe = _recipePopup.get();
    if (recipe && !recipe->isOpening)
        recipe->DetailElement(key);
}

// --- order and search ------------------------------------------------------------------------------

// Stable: equal names keep unlock order.
void LibraryPopupUpdate::BuildByName() {
    const std::size_t n = owned_.size();
    byName_.resize(n);
    if (std::shared_ptr<const NameTable> table = Table()) {
        // A counting sort by rank. Counts go one slot up, so the running sums give the first place
        // for each rank. Ranks 2, 0, 2 give starts of 0, 1 and 1 for the three ranks, and
        // `byName_` becomes 1, 0, 2. Walking `owned_` in order keeps equal ranks in unlock order.
        std::vector<std::uint32_t> starts(table->RankCount() + 1, 0);
        for (std::uint32_t position : owned_)
            ++starts[table->Rank(position) + 1];
        for (std::size_t r = 1; r < starts.size(); ++r)
            starts[r] += starts[r - 1];
        for (std::size_t i = 0; i < n; ++i)
            byName_[starts[table->Rank(owned_[i])]++] = static_cast<std::uint32_t>(i);
        return;
    }
    // The index must be present here; SortByName checks it before calling.
    const IndexTable& index = *Index();
    std::vector<std::string> keys(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Each key is built once, so the sort compares plain strings and does not translate or
        // collate again.
        keys[i] = Collator().SortKey(ShownName(index.At(owned_[i]).name));
        byName_[i] = static_cast<std::uint32_t>(i);
    }
    std::stable_sort(byName_.begin(), byName_.end(),
                     [&keys](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
}

// True tells the caller to stop and leave the list alone. Up to `ownRankingLimit` elements the
// popup ranks names itself and does not wait. While `waiting_` is set no further coroutine starts;
// the running one reads the latest keyword or order when the table arrives.
bool LibraryPopupUpdate::WaitForNames() {
    if (owned_.size() <= ownRankingLimit || Table())
        return false;
    if (!waiting_) {
        waiting_ = true;
        StartCoroutine(RetryWithNames(SelfRef<LibraryPopupUpdate>()));
    }
    return true;
}

// Shows the name order or the search once the table is there; meanwhile the list stays as it was.
Co<> LibraryPopupUpdate::RetryWithNames(Ref<LibraryPopupUpdate> self) {
    for (;;) {
        co_await NextFrame{};
        LibraryPopupUpdate* library = self.get();
        if (!library || !library->waiting_)
            co_return;
        if (!library->Table())
            continue;
        // Cleared before the retry, because Search and SortByName ask WaitForNames again and must
        // be able to start a new wait.
        library->waiting_ = false;
        if (library->_isSearching)
            library->Search(library->keyword_);
        else if (library->_sortingByName)
            library->SortByName();
        co_return;
    }
}

void LibraryPopupUpdate::SortByTime() {
    if (_isSearching)
        return;
    waiting_ = false;
    _sortingByName = false;
    shown_ = Shown::UnlockOrder;
    Reload();
    onSortChanged.Invoke(false);
}

void LibraryPopupUpdate::SortByName() {
    if (_isSearching)
        return;
    // Set before the wait, because the retry reads this flag. Listeners hear of the choice at
    // once, even if the rows follow later.
    _sortingByName = true;
    onSortChanged.Invoke(true);
    if (WaitForNames())
        return;
    if (Index())
        BuildByName();
    else
        byName_.clear();
    // Switched only when `byName_` is ready; during a wait the list goes on reading the former
    // order.
    shown_ = Shown::ByName;
    Reload();
}

void LibraryPopupUpdate::Search(std::string_view keyword) {
    if (keyword.empty()) {
        CloseSearch();
        return;
    }
    _isSearching = true;
    keyword_ = std::string(keyword);
    if (GameObject* close = _closeSearchBtn.get())
        close->SetActive(true);
    if (WaitForNames())
        return;
    searchResult_.clear();
    if (const IndexTable* index = Index()) {
        const std::string k = Collator().Lower(keyword);
        const std::shared_ptr<const NameTable> table = Table();
        // Matches the keyword anywhere in the shown name. Hits are stored as places in `owned_`,
        // so results stay in unlock order.
        for (std::size_t i = 0; i < owned_.size(); ++i) {
            const bool hit =
                table ? table->Lower(owned_[i]).find(k) != std::string_view::npos
                      : Collator().Lower(ShownName(index->At(owned_[i]).name)).find(k) != std::string::npos;
            if (hit)
                searchResult_.push_back(static_cast<std::uint32_t>(i));
        }
    }
    if (GameObject* notFound = _notFoundText.get())
        notFound->SetActive(searchResult_.empty());
    shown_ = Shown::SearchResult;
    Reload();
}

void LibraryPopupUpdate::CloseSearch() {
    waiting_ = false;
    keyword_.clear();
    if (GameObject* close = _closeSearchBtn.get())
        close->SetActive(false);
    if (GameObject* notFound = _notFoundText.get())
        notFound->SetActive(false);
    // Must be false before the calls below, which return at once during a search and would leave
    // the results on screen.
    _isSearching = false;
    if (_sortingByName)
        SortByName();
    else
        SortByTime();
}

void LibraryPopupUpdate::Reload() {
    if (RecyclingListView* list = listView())
        list->ReloadData(0);
}

// --- rows ------------------------------------------------------------------------------------------

std::size_t LibraryPopupUpdate::ShownCount() const {
    switch (shown_) {
        case Shown::ByName:
            return byName_.size();
        case Shown::SearchResult:
            return searchResult_.size();
        case Shown::UnlockOrder:
            break;
    }
    return owned_.size();
}

// Turns a shown place into a place in `owned_`: if a search hit places 2 and 7, shown place 1
// gives 7. `at` must be below ShownCount.
std::size_t LibraryPopupUpdate::ShownOwned(std::size_t at) const {
    switch (shown_) {
        case Shown::ByName:
            return byName_[at];
        case Shown::SearchResult:
            return searchResult_[at];
        case Shown::UnlockOrder:
            break;
    }
    return at;
}

ElementScrollData LibraryPopupUpdate::ShownItem(std::size_t at) const {
    const IndexTable* index = Index();
    if (!index || at >= ShownCount())
        return {};
    const ElementView element = index->At(owned_[ShownOwned(at)]);
    return {element.key.Text(), std::string(element.name), std::string(element.emoji)};
}

bool LibraryPopupUpdate::ShownIsNew(std::size_t at) const {
    if (at >= ShownCount())
        return false;
    const std::size_t item = ShownOwned(at);
    // Newness goes by unlock place, whatever order is shown, while `tapped_` holds index
    // positions.
    return item >= seen_ && !tapped_.contains(owned_[item]);
}

int LibraryPopupUpdate::GetNumberOfCells(RecyclingListView&) {
    // Rounds up: 7 elements at three in a row give (7 + 2) / 3 = 3 rows, and none give 0.
    return static_cast<int>((ShownCount() + kPerRow - 1) / kPerRow);
}

float LibraryPopupUpdate::GetCellViewSize(RecyclingListView&, int) {
    return _rowHeight;
}

void LibraryPopupUpdate::FillTile(LibraryItem& tile, std::size_t shownAt) {
    const ElementScrollData data = ShownItem(shownAt);
    tile.Create(data.key, data.elemName, data.icon);
    // Tiles are reused, so the former element's handler has to go first, or one tap would act for
    // both.
    if (tile.libraryBinding != 0)
        tile.OnClick.Remove(tile.libraryBinding);
    const std::uint32_t position = owned_[ShownOwned(shownAt)];
    tile.libraryBinding =
        tile.OnClick.Add([self = SelfRef<LibraryPopupUpdate>(), position](const std::string& key) {
            if (LibraryPopupUpdate* library = self.get()) {
                library->tapped_.insert(position);
                library->OnClickItem(key);
            }
        });
    GameManager* manager = GameManager::Instance();
    tile.DarkMode(manager && manager->userData.isDarkMode, false);
    if (GameObject* badge = tile._iconNew.get())
        badge->SetActive(ShownIsNew(shownAt));
    tile.gameObject().SetActive(true);
}

RecyclingCell& LibraryPopupUpdate::GetCellView(RecyclingListView& list, int dataIndex, int) {
    NewLibraryItem& row = list.GetCellView<NewLibraryItem>(
        "library", [this](GameObject& content) -> NewLibraryItem& { return _itemTemplate(content); });
    for (int t = 0; t < kPerRow; ++t) {
        LibraryItem* tile = row.libraryItems[static_cast<std::size_t>(t)].get();
        if (!tile)
            continue;
        // A reused row may come from a fuller one. With 7 elements, row 2 shows item 6 in its
        // first tile and leaves the other two hidden.
        tile->gameObject().SetActive(false);
        const std::size_t at = static_cast<std::size_t>(dataIndex) * kPerRow + static_cast<std::size_t>(t);
        if (at < ShownCount())
            FillTile(*tile, at);
    }
    return row;
}

}  // namespace el
