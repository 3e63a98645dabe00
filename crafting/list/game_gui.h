#pragma once
// The list-and-board view: the list of owned elements under the board and the board's tiles. This
// base keeps one live entry per element (the explore board uses it as it is); the main game's list,
// MainGUI, keeps data and shows it through a recycling list instead. Entries dragged out or tapped
// reach the board through onSelect and onTap, raised at the end of the frame so that the scroll view
// has marked an upright drag as a scroll by then.
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "crafting/data/element_data.h"
#include "crafting/list/drag_element.h"
#include "crafting/list/element_gui.h"
#include "crafting/list/game_scroll.h"
#include "crafting/list/list_interfaces.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/kit/object_pool.h"
#include "platform/text/name_collator.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace el {

class GameGUI : public Component, public ISortable, public ISearchable {
public:
    static constexpr int kMaxCount = 165741;

    // --- scene data
    Ref<ui::RectTransform> canvasRect;          // screen points become board positions on its plane
    Ref<ui::RectTransform> viewRect;            // the board: tiles must lie wholly inside it
    Ref<ui::RectTransform> _elementGUIHolder;   // parent of instantiated entries
    Ref<ui::RectTransform> _elementDragHolder;  // parent of board tiles
    Ref<GameScroll> _elementScroll;
    Ref<GameObject> _closeSearchBtn;
    Ref<GameObject> _notFoundText;
    // Templates: an inactive object of each (its scale and colours are what copies start with) and how
    // to build a copy under a parent.
    Ref<DragElement> dragElementTemplate;
    std::function<DragElement&(GameObject& parent)> makeDragElement;
    Ref<ElementGUI> elementGUITemplate;
    std::function<ElementGUI&(GameObject& parent)> makeElementGUI;
    Ref<ui::Text> countText;
    std::string culture = NameCollator::DefaultCulture();
    // Uniform in [lo, hi] (the spawn spot); tests make it predictable.
    std::function<float(float lo, float hi)> randomFloat;

    Event<ElementGUI&> onSelect;  // an entry was dragged out
    Event<ElementGUI&> onTap;     // an entry was tapped
    bool activeNewElement = true;
    bool sortingByName = false;
    int maxCount = kMaxCount;
    std::vector<Ref<ElementGUI>> allUIElements;

    GameGUI();
    ~GameGUI() override;

    bool IsScrolling() const;

    // Returns the new entry (MainGUI keeps data and returns none).
    virtual ElementGUI* CreateNewElement(const std::string& key, const std::string& name,
                                         const std::string& emoji);
    void SortByName() override;
    void SortByTime() override;
    void Search(std::string_view keyword) override;
    virtual void UpdateCount();
    void CloseSearch() override;
    virtual void EnableDarkMode(bool enable);
    virtual ElementGUI* GetElementGUI(int index);

    void SetMaxCount(int max);
    void PopulateElement(const std::vector<std::pair<std::string, ElementData>>& elements);
    void SetActiveNewElement(bool canActive) { activeNewElement = canActive; }

    // --- board tiles
    // A pooled tile of the element, at the template's scale, shown; null when the board is gone.
    DragElement* CreateNewDragElement(const std::string& key, const std::string& name,
                                      const std::string& emoji);
    // The same, dropped at a random spot around the board's centre.
    DragElement* SpawnNewDragElement(const std::string& key, const std::string& name,
                                     const std::string& emoji);
    // Back to the pool at once; false (and nothing done) for a tile already there.
    bool ReturnDragElement(DragElement& tile);
    // A screen point on the canvas's plane, in world units.
    ui::Vector3 ScreenToBoard(ui::Vector2 screen) const;
    int PooledTiles() const;
    int TilesInUse() const;
    bool darkMode() const { return darkMode_; }

protected:
    void Awake() override;
    void Start() override;

    // Binds the entry's drag-out and tap to this list exactly once.
    void BindEntry(ElementGUI& entry);
    void OnElementSelect(ElementGUI& entry);
    void OnElementTap(ElementGUI& entry);
    const NameCollator& Collator();
    virtual void OnLanguageChanged();

    bool darkMode_ = false;

private:
    static Co<> RaiseAtEndOfFrame(Ref<GameGUI> self, Ref<ElementGUI> entry, bool select);
    static Co<> ResortAtEndOfFrame(Ref<GameGUI> self);
    ObjectPool* Pool();
    void ApplySiblingOrder(const std::vector<std::size_t>& order);

    std::unique_ptr<ObjectPool> pool_;
    std::unique_ptr<NameCollator> collator_;
    std::mt19937 random_;
    Subscription languageChanged_;
};

}  // namespace el
