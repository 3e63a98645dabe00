#pragma once
// A test bench of the recycling list view: twelve animal names, one 100-unit row each; a snap to a
// row shows its name, and a test scroll pushes the list for three seconds.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/kit/recycling_list_view.h"
#include "platform/ui/text.h"

namespace el {

struct ScrollerData {
    std::string animalName;
};

class AnimalCellView : public RecyclingCell {
public:
    Ref<ui::Text> animalNameText;
    void SetData(const ScrollerData& data);
};

class ScrollViewController : public Component, public RecyclingListDataSource {
public:
    static constexpr float kCellSize = 100;
    static constexpr double kScrollTestSeconds = 3;

    // --- scene data
    Ref<RecyclingListView> myScroller;
    // Builds a new cell under the list's content (the cell template).
    std::function<AnimalCellView&(GameObject& content)> animalCellViewTemplate;
    ui::Vector2 direction{0, 1000};
    Ref<ui::Text> rewardText;

    const std::vector<ScrollerData>& data() const { return _data; }
    bool isScrolling() const { return isScrolling_; }

    void ScrollTest();
    void StopScroll() { isScrolling_ = false; }
    void ScrollerSnapped(RecyclingListView& scroller, int cellIndex, int dataIndex, RecyclingCell* cellView);

    int GetNumberOfCells(RecyclingListView& list) override;
    float GetCellViewSize(RecyclingListView& list, int dataIndex) override;
    RecyclingCell& GetCellView(RecyclingListView& list, int dataIndex, int cellIndex) override;

protected:
    void Start() override;
    void Update() override;

private:
    std::vector<ScrollerData> _data;
    bool isScrolling_ = false;
    Subscription snapped_;
};

}  // namespace el
