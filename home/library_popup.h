#pragma once
// The library: every owned element as a tile, three to a row, under the count of owned elements out
// of the whole index. It opens from the header, sorts by unlock order or by the translated name (the
// sort menu), searches by name and opens the recipe path of a tapped tile.
//
// Only the rows on screen exist (a recycling list). The owned elements are kept as index positions,
// so opening with every element of the game owned builds no strings; a name sort is a counting sort
// over the name ranks of the owned list's table when it is ready, and a search scans its lowered
// names. Without that table (its first seconds, tests) the library ranks the names itself.
//
// A tile carries a "new" badge while its element came after the library was last closed and has not
// been tapped since: the badge is worked out for the element on every fill, so reused cells never
// carry another element's badge.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "crafting/list/element_gui.h"
#include "crafting/list/element_scroll_data.h"
#include "crafting/list/list_interfaces.h"
#include "crafting/list/name_table.h"
#include "platform/core/coroutine.h"
#include "platform/core/event.h"
#include "platform/kit/recycling_list_view.h"
#include "platform/text/name_collator.h"
#include "shell/popups/popup_base.h"

namespace el {

namespace ui {
class InputField;
}
class IndexTable;
class RecipePopup;

// One tile of the library.
class LibraryItem : public ElementGUI {
public:
    Ref<GameObject> _iconNew;
    // Raised with the tile's key when it is tapped.
    Event<const std::string&> OnClick;
    Event<const std::string&>::Id libraryBinding = 0;  // the library's handler, bound once

    // The tap: raises OnClick, then hides the badge.
    void ClickDetail();
};

// One row of three tiles.
class NewLibraryItem : public RecyclingCell {
public:
    std::array<Ref<LibraryItem>, 3> libraryItems;
};

class LibraryPopupUpdate : public PopupBase,
                           public RecyclingListDataSource,
                           public ISortable,
                           public ISearchable {
public:
    static constexpr int kPerRow = 3;
    // Save key: how many owned elements the player had when the library was last closed.
    static constexpr const char* kSeenKey = "LibrarySeen";

    // --- scene data
    Ref<RecyclingListView> _recyclableScrollRect;
    std::function<NewLibraryItem&(GameObject& content)> _itemTemplate;
    Ref<RecipePopup> _recipePopup;
    Ref<GameObject> _closeSearchBtn;
    Ref<GameObject> _notFoundText;
    Ref<ui::Text> _totalText;
    Ref<ui::InputField> _searchField;  // emptied at each opening
    float _rowHeight = 100;
    // The owned list's name table when it is ready for the current language (none: rank here).
    std::function<std::shared_ptr<const NameTable>()> nameTables;
    // Above this many owned elements a name sort or search waits for that table (a few frames at the
    // start) rather than ranking or lowering every name itself, which would stall a frame.
    std::size_t ownRankingLimit = 20000;
    std::string culture = NameCollator::DefaultCulture();
    // Raised after the order in force changed (the sort button's label follows it).
    Event<bool> onSortChanged;

    void OpenPopup() override;
    void ClosePopup() override;
    void OnClickX();
    void OnClickItem(const std::string& key);

    void SortByTime() override;
    void SortByName() override;
    void Search(std::string_view keyword) override;
    void CloseSearch() override;
    void Reload();

    int GetNumberOfCells(RecyclingListView& list) override;
    float GetCellViewSize(RecyclingListView& list, int dataIndex) override;
    RecyclingCell& GetCellView(RecyclingListView& list, int dataIndex, int cellIndex) override;

    // --- reading
    std::size_t OwnedCount() const { return owned_.size(); }
    std::size_t ShownCount() const;
    ElementScrollData ShownItem(std::size_t at) const;
    // The badge of the shown entry.
    bool ShownIsNew(std::size_t at) const;
    bool isSearching() const { return _isSearching; }
    bool sortingByName() const { return _sortingByName; }
    // A name sort or a search waits for the name table.
    bool waitingForNames() const { return waiting_; }
    RecyclingListView* listView() const { return _recyclableScrollRect.get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    enum class Shown { UnlockOrder, ByName, SearchResult };

    const IndexTable* Index() const;
    std::string ShownName(std::string_view englishName) const;
    const NameCollator& Collator();
    std::shared_ptr<const NameTable> Table() const;
    void BuildByName();
    std::size_t ShownOwned(std::size_t at) const;
    void FillTile(LibraryItem& tile, std::size_t shownAt);
    void SaveSeen();
    // True (and the wait started) when the names must come from the table that is not there yet.
    bool WaitForNames();
    static Co<> RetryWithNames(Ref<LibraryPopupUpdate> self);
    static Co<> ResortAtEndOfFrame(Ref<LibraryPopupUpdate> self);

    std::vector<std::uint32_t> owned_;  // index positions, unlock order
    std::vector<std::uint32_t> byName_;
    std::vector<std::uint32_t> searchResult_;
    Shown shown_ = Shown::UnlockOrder;
    bool _isSearching = false;
    bool _sortingByName = false;
    std::size_t seen_ = 0;
    bool waiting_ = false;
    std::string keyword_;  // of the search in force  // owned elements before this count are not new
    std::unordered_set<std::uint32_t> tapped_;
    std::unique_ptr<NameCollator> collator_;
    Subscription darkMode_;
    Subscription languageChanged_;
};

}  // namespace el
