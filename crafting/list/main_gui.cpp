/*
 * Shows the owned elements two to a row in a recycling list, in unlock order, by name or as search
 * results. _dataList holds them in unlock order, names_ runs parallel to it, and byName_ and
 * searchResult_ are indexes into it; shown_ chooses which the rows read. Name order comes from a
 * NameTable built on a worker, or from the list's own sort keys while there is none. A language
 * change raises namesGeneration_, which retires the table and any job in flight.
 */
#include "crafting/list/main_gui.h"

#include <algorithm>

#include "crafting/data/data_loader.h"
#include "platform/core/engine.h"
#include "platform/core/headroom.h"
#include "shell/state/game_manager.h"
#include "shell/widgets/element_language.h"

namespace el {

void MainGUI::Awake() {
    GameGUI::Awake();
    languageGeneration_ = LanguageGeneration();
    if (GameScroll* scroll = _elementScroll.get())
        if (auto* list = scroll->GetComponent<RecyclingListView>()) {
            _recyclableScrollRect = list->SelfRef<RecyclingListView>();
            list->SetDataSource(this);
        }
}

void MainGUI::Start() {
    GameGUI::Start();
    EnsureNameTable();
}

void MainGUI::OnDestroy() {
    tableJob_.Cancel();
}

// --- names -----------------------------------------------------------------------------------------

std::string MainGUI::ShownName(std::string_view englishName) const {
    if (const ElementLanguage* language = ElementLanguage::Find(engine()))
        return language->Translate(englishName);
    return std::string(englishName);
}

std::uint64_t MainGUI::LanguageGeneration() const {
    const ElementLanguage* language = ElementLanguage::Find(engine());
    return language ? language->generation() : 0;
}

void MainGUI::FollowLanguage() {
    if (LanguageGeneration() != languageGeneration_)
        ResetNames();
}

MainGUI::ItemNames MainGUI::MakeNames(const ElementScrollData& data) const {
    // The position stays negative when the key is not in the index or the loader has not finished;
    // callers count such items in unindexed_.
    ItemNames names;
    if (DataLoader* loader = DataLoader::Instance(); loader && loader->IsLoadFinished())
        if (auto position = loader->IndexTable().PositionOf(data.key))
            names.position = static_cast<std::int32_t>(*position);
    return names;
}

bool MainGUI::nameTableReady() const {
    return table_ && tableGeneration_ == namesGeneration_;
}

bool MainGUI::UseTable() const {
    // One item outside the index turns ranks off for the whole list, since a rank cannot be
    // compared with a sort key. LowerOf still uses the table for items that have a position.
    return nameTableReady() && unindexed_ == 0;
}

const std::string& MainGUI::SortKeyOf(std::size_t item) {
    ItemNames& names = names_[item];
    if (names.sortKey.empty())
        names.sortKey = Collator().SortKey(ShownName(_dataList[item].elemName));
    return names.sortKey;
}

// The returned view points into the table or into the item's own cache, so it must not be kept
// past a change of either.
std::string_view MainGUI::LowerOf(std::size_t item) {
    ItemNames& names = names_[item];
    if (nameTableReady() && names.position >= 0 && static_cast<std::size_t>(names.position) < table_->Count())
        return table_->Lower(static_cast<std::size_t>(names.position));
    if (names.lower.empty())
        names.lower = Collator().Lower(ShownName(_dataList[item].elemName));
    return names.lower;
}

bool MainGUI::ItemLess(std::uint32_t a, std::uint32_t b) {
    if (UseTable())
        return table_->Rank(static_cast<std::size_t>(names_[a].position)) <
               table_->Rank(static_cast<std::size_t>(names_[b].position));
    return SortKeyOf(a) < SortKeyOf(b);
}

// Stable: equal names keep unlock order.
void MainGUI::BuildNameOrder() {
    const std::size_t n = _dataList.size();
    byName_.resize(n);
    if (UseTable()) {
        // A counting sort over ranks. Take three items of ranks 2, 0, 2 and a RankCount of 3: the
        // counts, stored one place up, are 0 1 0 2, and their running sums 0 1 1 3 give the first
        // slot of each rank. Item 0 goes to slot 1, item 1 to slot 0 and item 2 to slot 2, so
        // byName_ is 1, 0, 2 and the equal items keep their order.
        std::vector<std::uint32_t> starts(table_->RankCount() + 1, 0);
        for (std::size_t i = 0; i < n; ++i)
            ++starts[table_->Rank(static_cast<std::size_t>(names_[i].position)) + 1];
        for (std::size_t r = 1; r < starts.size(); ++r)
            starts[r] += starts[r - 1];
        for (std::size_t i = 0; i < n; ++i)
            byName_[starts[table_->Rank(static_cast<std::size_t>(names_[i].position))]++] =
                static_cast<std::uint32_t>(i);
    } else {
        // All keys are made before sorting, as the comparison reads the cached field directly.
        for (std::size_t i = 0; i < n; ++i) {
            byName_[i] = static_cast<std::uint32_t>(i);
            SortKeyOf(i);
        }
        std::stable_sort(byName_.begin(), byName_.end(), [this](std::uint32_t a, std::uint32_t b) {
            return names_[a].sortKey < names_[b].sortKey;
        });
    }
    byNameValid_ = true;
}

std::vector<std::string> MainGUI::ShownNamesOfIndex(const IndexTable& index) const {
    std::vector<std::string> names;
    names.reserve(index.Count());
    const ElementLanguage* language = ElementLanguage::Find(engine());
    for (ElementView element : index)
        names.push_back(language ? language->Translate(element.name) : std::string(element.name));
    return names;
}

void MainGUI::StartNameTable() {
    DataLoader* loader = DataLoader::Instance();
    if (!loader || !loader->IsLoadFinished())
        return;
    tableJob_.Cancel();
    // The worker gets its own clone of the collator and a snapshot of the language, so it uses
    // neither of the live objects.
    std::shared_ptr<NameCollator> collator = Collator().Clone();
    const ElementLanguage* language = ElementLanguage::Find(engine());
    NameSnapshot snapshot = language ? language->Snapshot() : NameSnapshot();
    Async<std::shared_ptr<const NameTable>> job;
    if (snapshot) {
        // The names too are made on the worker: a whole index of them is more than a frame's work.
        const IndexTable* index = &loader->IndexTable();
        job = RunInBackground(engine(), [index, snapshot, collator](std::stop_token stop) {
            return NameTable::Build(
                index->Count(), [&](std::size_t i) { return snapshot(i, index->NameAt(i)); }, *collator,
                stop);
        });
    } else {
        job = RunInBackground(
            engine(), [names = ShownNamesOfIndex(loader->IndexTable()), collator](std::stop_token stop) {
                return NameTable::Build(names, *collator, stop);
            });
    }
    tableJob_ = job;
    jobGeneration_ = namesGeneration_;
    StartCoroutine(AdoptNameTable(SelfRef<MainGUI>(), job, namesGeneration_));
}

void MainGUI::EnsureNameTable() {
    FollowLanguage();
    // FollowLanguage may already have started a job through ResetNames; the second test sees that
    // and leaves it running.
    if (nameTableReady() || (jobGeneration_ == namesGeneration_ && tableJob_.valid() && !tableJob_.ready()))
        return;
    if (started())
        StartNameTable();
}

void MainGUI::BuildNameTableNow() {
    DataLoader* loader = DataLoader::Instance();
    if (!loader || !loader->IsLoadFinished())
        return;
    tableJob_.Cancel();
    table_ = NameTable::Build(ShownNamesOfIndex(loader->IndexTable()), Collator());
    tableGeneration_ = namesGeneration_;
}

Co<> MainGUI::AdoptNameTable(Ref<MainGUI> self, Async<std::shared_ptr<const NameTable>> job,
                             std::uint64_t generation) {
    std::shared_ptr<const NameTable> table = co_await job;
    MainGUI* gui = self.get();
    // The list may be gone after the wait, or the language may have changed: a job begun at
    // generation 4 is dropped once ResetNames has moved on to 5. A current table made meanwhile by
    // BuildNameTableNow is also kept.
    if (!gui || !table || generation != gui->namesGeneration_ || gui->nameTableReady())
        co_return;
    // The table orders names exactly as the list's own ranking did, so nothing shown changes.
    gui->table_ = std::move(table);
    gui->tableGeneration_ = generation;
    // Carries out the sort that SortByName put off, unless unlock order has been chosen since.
    if (gui->sortPending_) {
        gui->sortPending_ = false;
        if (gui->sortingByName)
            gui->SortByName();
    }
}

void MainGUI::ResetNames() {
    // Positions are kept, as an element's place in the index does not depend on the language; only
    // the cached strings do. byName_ also keeps its old indexes, so the rows can go on reading
    // them until the next sort.
    ++namesGeneration_;
    languageGeneration_ = LanguageGeneration();
    for (ItemNames& names : names_) {
        names.sortKey.clear();
        names.lower.clear();
    }
    byNameValid_ = false;
    if (started())
        StartNameTable();
}

void MainGUI::OnLanguageChanged() {
    // The reset comes first, so that the base handler works with names of the new language.
    ResetNames();
    GameGUI::OnLanguageChanged();
}

// --- content ---------------------------------------------------------------------------------------

void MainGUI::CreateStartElements(std::vector<ElementScrollData> startElements) {
    _dataList = std::move(startElements);
    _dataList.reserve(WithHeadroom(_dataList.size()));
    names_.clear();
    names_.reserve(_dataList.capacity());
    unindexed_ = 0;
    for (const ElementScrollData& data : _dataList) {
        names_.push_back(MakeNames(data));
        if (names_.back().position < 0)
            ++unindexed_;
    }
    byNameValid_ = false;
    // This must precede the reload: byName_ and searchResult_ still hold indexes into the former
    // list.
    shown_ = Shown::UnlockOrder;
    Reload();
    UpdateCount();
    EnsureNameTable();
}

ElementGUI* MainGUI::CreateNewElement(const std::string& key, const std::string& name,
                                      const std::string& emoji) {
    RecyclingListView* list = listView();
    const int firstRow = list ? list->StartDataIndex() : -1;
    FollowLanguage();
    _dataList.push_back({key, name, emoji});
    names_.push_back(MakeNames(_dataList.back()));
    if (names_.back().position < 0)
        ++unindexed_;
    if (byNameValid_) {
        const auto item = static_cast<std::uint32_t>(_dataList.size() - 1);
        // upper_bound puts the new element after those with an equal name, where a stable sort of
        // the whole list would put it. If the element is not in the index, ItemLess now compares
        // sort keys over an order that may come from ranks, which works because both order names
        // alike.
        auto at = std::upper_bound(byName_.begin(), byName_.end(), item,
                                   [this](std::uint32_t a, std::uint32_t b) { return ItemLess(a, b); });
        byName_.insert(at, item);
    }
    const double position = list ? list->ScrollPosition() : 0;
    if (sortingByName)
        SortByName();
    else
        SortByTime();
    // The reload disturbs the scroll position, so the saved one is put back. During a search both
    // sorts return early: nothing was reloaded, and the new element can appear only from the next
    // search on.
    if (!_isSearching && list) {
        list->JumpToDataIndex(std::max(0, firstRow + 1));
        list->SetScrollPosition(position);
    }
    UpdateCount();
    return nullptr;
}

void MainGUI::SortByName() {
    if (_isSearching)
        return;
    FollowLanguage();
    sortingByName = true;
    // A long list is not ranked here while a job is still making the table. The rows stay as they
    // are, and AdoptNameTable calls this method again when the table arrives. With no job running,
    // or with at most kOwnRankingLimit elements, the order is built at once.
    if (!byNameValid_ && !UseTable() && tableJob_.valid() && !tableJob_.ready() &&
        _dataList.size() > kOwnRankingLimit) {
        sortPending_ = true;
        return;
    }
    if (!byNameValid_)
        BuildNameOrder();
    shown_ = Shown::ByName;
    Reload();
}

void MainGUI::SortByTime() {
    if (_isSearching)
        return;
    sortingByName = false;
    sortPending_ = false;
    shown_ = Shown::UnlockOrder;
    Reload();
}

void MainGUI::Search(std::string_view keyword) {
    if (keyword.empty()) {
        CloseSearch();
        return;
    }
    _isSearching = true;
    FollowLanguage();
    const std::string k = Collator().Lower(keyword);
    searchResult_.clear();
    // A match may lie anywhere in the shown name. Results are in unlock order, whatever the sort
    // mode.
    for (std::size_t i = 0; i < _dataList.size(); ++i)
        if (LowerOf(i).find(k) != std::string_view::npos)
            searchResult_.push_back(static_cast<std::uint32_t>(i));
    if (GameObject* close = _closeSearchBtn.get())
        close->SetActive(true);
    activeNewElement = false;
    if (GameObject* notFound = _notFoundText.get())
        notFound->SetActive(searchResult_.empty());
    shown_ = Shown::SearchResult;
    Reload();
}

void MainGUI::CloseSearch() {
    activeNewElement = true;
    if (GameObject* close = _closeSearchBtn.get())
        close->SetActive(false);
    if (GameObject* notFound = _notFoundText.get())
        notFound->SetActive(false);
    // This has to be cleared before sorting: both sorts return early while it is set, and the
    // results would stay on screen.
    _isSearching = false;
    if (sortingByName)
        SortByName();
    else
        SortByTime();
}

void MainGUI::UpdateCount() {
    if (ui::Text* text = countText.get())
        text->SetText(std::to_string(_dataList.size()) + "/" + std::to_string(maxCount));
}

void MainGUI::EnableDarkMode(bool enable) {
    GameGUI::EnableDarkMode(enable);
}

ElementGUI* MainGUI::GetElementGUI(int index) {
    RecyclingListView* list = listView();
    if (!list || index < 0 || index > 1)
        return nullptr;
    auto* row = dynamic_cast<ScrollElement*>(list->GetCellViewAtDataIndex(0));
    if (!row)
        return nullptr;
    // Row 0's entry, shown or not: a row of one element keeps its second entry hidden.
    return index == 0 ? row->firstElement.get() : row->secondElement.get();
}

std::size_t MainGUI::ShownCount() const {
    switch (shown_) {
        case Shown::UnlockOrder:
            return _dataList.size();
        case Shown::ByName:
            return byName_.size();
        case Shown::SearchResult:
            return searchResult_.size();
    }
    return 0;
}

// `at` must be below ShownCount(); GetCellView tests that before it calls.
const ElementScrollData& MainGUI::ShownItem(std::size_t at) const {
    switch (shown_) {
        case Shown::ByName:
            return _dataList[byName_[at]];
        case Shown::SearchResult:
            return _dataList[searchResult_[at]];
        case Shown::UnlockOrder:
            break;
    }
    return _dataList[at];
}

// --- rows ------------------------------------------------------------------------------------------

void MainGUI::Reload() {
    if (RecyclingListView* list = listView())
        list->ReloadData(0);
}

void MainGUI::DelayUpdateScrollPos(double position) {
    StartCoroutine(SetScrollAtEndOfFrame(SelfRef<MainGUI>(), position));
}

Co<> MainGUI::SetScrollAtEndOfFrame(Ref<MainGUI> self, double position) {
    co_await EndOfFrame{};
    if (MainGUI* gui = self.get())
        if (RecyclingListView* list = gui->listView())
            list->SetScrollPosition(position);
}

int MainGUI::GetNumberOfCells(RecyclingListView&) {
    // Rounds up, so 5 elements take 3 rows.
    return static_cast<int>((ShownCount() + 1) / 2);
}

float MainGUI::GetCellViewSize(RecyclingListView&, int) {
    return _rowHeight;
}

void MainGUI::RegisterItem(ElementGUI& entry, const ElementScrollData& data) {
    entry.Create(data.key, data.elemName, data.icon);
    // Rows are recycled, so one entry passes through here with many elements. Binding once keeps a
    // single tap from being reported several times.
    BindEntry(entry);
    GameManager* manager = GameManager::Instance();
    entry.DarkMode(manager ? manager->userData.isDarkMode : darkMode_, false);
}

RecyclingCell& MainGUI::GetCellView(RecyclingListView& list, int dataIndex, int) {
    ScrollElement& row = list.GetCellView<ScrollElement>(
        "row", [this](GameObject& content) -> ScrollElement& { return _scrollCellTemplate(content); });
    // Row 2 holds items 4 and 5. With 5 elements shown, item 4 is registered and the second entry
    // is switched off, which also hides whatever a reused row held there before.
    const auto first = static_cast<std::size_t>(dataIndex) * 2;
    if (first < ShownCount())
        if (ElementGUI* entry = row.firstElement.get())
            RegisterItem(*entry, ShownItem(first));
    const bool hasSecond = first + 1 < ShownCount();
    row.EnableSecondElement(hasSecond);
    if (hasSecond)
        if (ElementGUI* entry = row.secondElement.get())
            RegisterItem(*entry, ShownItem(first + 1));
    return row;
}

}  // namespace el
