/*
 * Serves a fixed set of names to a recycling list and shows the name of the row it snaps to. Start
 * fills the data, registers this object as the source and reloads; the list then gets its count,
 * sizes and cells from the three data-source methods. ScrollTest raises a flag that Update reads
 * to push the list, until the delayed StopScroll lowers it.
 */
#include "shell/unreferenced/scroll_view_controller.h"

#include "platform/ui/rect_transform.h"

namespace el {

void AnimalCellView::SetData(const ScrollerData& data) {
    if (ui::Text* text = animalNameText.get())
        text->SetText(data.animalName);
}

void ScrollViewController::Start() {
    // The names must be in place before ReloadData, since GetNumberOfCells reports this vector's
    // size.
    _data.clear();
    for (const char* name : {"Lion", "Bear", "Eagle", "Dolphin", "Ant", "Cat", "Sparrow", "Dog", "Spider",
                             "Elephant", "Falcon", "Mouse"})
        _data.push_back({name});
    RecyclingListView* list = myScroller.get();
    if (list == nullptr)
        return;
    list->SetDataSource(this);
    list->ReloadData();
    snapped_ = list->scrollerSnapped.Subscribe(
        [this](RecyclingListView& scroller, int cellIndex, int dataIndex, RecyclingCell* cell) {
            ScrollerSnapped(scroller, cellIndex, dataIndex, cell);
        });
}

void ScrollViewController::Update() {
    if (!isScrolling_)
        return;
    // The velocity is set again on each update, so the push lasts for the whole test instead of
    // fading after one impulse.
    if (RecyclingListView* list = myScroller.get())
        list->SetVelocity(direction);
}

void ScrollViewController::ScrollTest() {
    // A call during a running test is ignored; otherwise its own delayed stop could cut a later
    // test short.
    if (isScrolling_)
        return;
    isScrolling_ = true;
    Invoke("StopScroll", kScrollTestSeconds, [this] { StopScroll(); });
}

void ScrollViewController::ScrollerSnapped(RecyclingListView&, int, int dataIndex, RecyclingCell*) {
    // An index outside the data leaves the last name on show.
    if (dataIndex < 0 || dataIndex >= static_cast<int>(_data.size()))
        return;
    if (ui::Text* text = rewardText.get())
        text->SetText(_data[static_cast<std::size_t>(dataIndex)].animalName);
}

int ScrollViewController::GetNumberOfCells(RecyclingListView&) {
    return static_cast<int>(_data.size());
}

float ScrollViewController::GetCellViewSize(RecyclingListView&, int) {
    return kCellSize;
}

RecyclingCell& ScrollViewController::GetCellView(RecyclingListView& list, int dataIndex, int) {
    // Builds a cell when the list needs a new one: the template wins if set, otherwise a plain row
    // with a text child is made.
    auto make = [this](GameObject& content) -> AnimalCellView& {
        if (animalCellViewTemplate)
            return animalCellViewTemplate(content);
        ui::RectTransform& row = ui::CreateUiObject(content, "AnimalCell");
        auto& cell = row.gameObject().AddComponent<AnimalCellView>();
        auto& text = ui::CreateUiObject(row.gameObject(), "Name").gameObject().AddComponent<ui::Text>();
        cell.animalNameText = text.SelfRef<ui::Text>();
        return cell;
    };
    AnimalCellView& cell = list.GetCellView<AnimalCellView>("AnimalCell", make);
    // A reused cell may still show another row's name, so the data is written on each request, not
    // just when the cell is built.
    if (dataIndex >= 0 && dataIndex < static_cast<int>(_data.size()))
        cell.SetData(_data[static_cast<std::size_t>(dataIndex)]);
    return cell;
}

}  // namespace el
