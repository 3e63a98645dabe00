#pragma once
// The main game's owned list: up to every element of the game, kept as data and shown two to a row
// through a recycling list, so only the visible rows exist. It sorts by unlock order or by the
// translated name in the culture's order, and filters by a search text.
//
// Names are ranked once for the whole index on a worker when the list starts (and again after a
// language change); with that table a sort is a counting sort and a search a scan of lowered names,
// both well inside a frame for 165,741 entries. Until the table is ready the list ranks its own items.
// Names go through the engine's element language; when its translator comes or goes the names kept
// for sorting and searching are made again before they are next used.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "crafting/list/element_scroll_data.h"
#include "crafting/list/game_gui.h"
#include "crafting/list/name_table.h"
#include "crafting/list/scroll_element.h"
#include "platform/core/task.h"
#include "platform/kit/recycling_list_view.h"

namespace el {

class IndexTable;

class MainGUI : public GameGUI, public RecyclingListDataSource {
public:
    // Above this many items a name sort asked for before the name table is ready waits for it (a few
    // frames) rather than ranking the items itself, which would stall a frame.
    static constexpr std::size_t kOwnRankingLimit = 20000;

    // --- scene data
    std::function<ScrollElement&(GameObject& content)> _scrollCellTemplate;  // builds a row
    float _rowHeight = 86;

    // --- GameGUI
    ElementGUI* CreateNewElement(const std::string& key, const std::string& name,
                                 const std::string& emoji) override;
    void SortByName() override;
    void SortByTime() override;
    void Search(std::string_view keyword) override;
    void UpdateCount() override;
    void CloseSearch() override;
    void EnableDarkMode(bool enable) override;
    ElementGUI* GetElementGUI(int index) override;

    // --- rows
    int GetNumberOfCells(RecyclingListView& list) override;
    float GetCellViewSize(RecyclingListView& list, int dataIndex) override;
    RecyclingCell& GetCellView(RecyclingListView& list, int dataIndex, int cellIndex) override;

    void CreateStartElements(std::vector<ElementScrollData> startElements);
    void Reload();
    void DelayUpdateScrollPos(double position);

    // --- reading
    const std::vector<ElementScrollData>& dataList() const { return _dataList; }
    // What the rows show now, in order.
    std::size_t ShownCount() const;
    const ElementScrollData& ShownItem(std::size_t at) const;
    bool isSearching() const { return _isSearching; }
    RecyclingListView* listView() const { return _recyclableScrollRect.get(); }
    // True once the name table for the current language is in use.
    bool nameTableReady() const;
    // That table, for other lists of the same names (the library); none until it is ready.
    std::shared_ptr<const NameTable> nameTable() const { return nameTableReady() ? table_ : nullptr; }
    // Ranks the names now instead of on a worker (the bench and tests measure with it).
    void BuildNameTableNow();
    // A name sort waits for the name table.
    bool sortPending() const { return sortPending_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnLanguageChanged() override;

private:
    enum class Shown { UnlockOrder, ByName, SearchResult };
    struct ItemNames {
        std::int32_t position = -1;  // in the index; -1 for an element it does not hold
        std::string sortKey;         // filled when ranked without the table
        std::string lower;           // filled when searched without the table
    };

    void RegisterItem(ElementGUI& entry, const ElementScrollData& data);
    ItemNames MakeNames(const ElementScrollData& data) const;
    bool UseTable() const;
    const std::string& SortKeyOf(std::size_t item);
    std::string_view LowerOf(std::size_t item);
    bool ItemLess(std::uint32_t a, std::uint32_t b);
    void BuildNameOrder();
    void ResetNames();
    // Makes the names again when the translator came or went since they were made.
    void FollowLanguage();
    std::string ShownName(std::string_view englishName) const;
    std::uint64_t LanguageGeneration() const;
    void StartNameTable();
    // Starts the table for the current language unless it is there or on its way.
    void EnsureNameTable();
    std::vector<std::string> ShownNamesOfIndex(const IndexTable& index) const;
    static Co<> AdoptNameTable(Ref<MainGUI> self, Async<std::shared_ptr<const NameTable>> job,
                               std::uint64_t generation);
    static Co<> SetScrollAtEndOfFrame(Ref<MainGUI> self, double position);

    std::vector<ElementScrollData> _dataList;
    Shown shown_ = Shown::UnlockOrder;
    std::vector<std::uint32_t> byName_;  // every item in name order, kept up to date once built
    bool byNameValid_ = false;
    bool sortPending_ = false;
    std::vector<std::uint32_t> searchResult_;
    Ref<RecyclingListView> _recyclableScrollRect;
    bool _isSearching = false;

    std::vector<ItemNames> names_;
    std::size_t unindexed_ = 0;
    std::uint64_t namesGeneration_ = 0;     // bumped whenever the names are made again
    std::uint64_t languageGeneration_ = 0;  // the element language's, when they were made
    std::shared_ptr<const NameTable> table_;
    std::uint64_t tableGeneration_ = ~0ull;
    std::uint64_t jobGeneration_ = ~0ull;
    Async<std::shared_ptr<const NameTable>> tableJob_;
};

}  // namespace el
