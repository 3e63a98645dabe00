#pragma once
// The element list's shown entries, looked up by key as a player finds them on screen.
#include <string>

#include <gtest/gtest.h>

#include "crafting/list/main_gui.h"
#include "crafting/list/scroll_element.h"
#include "platform/kit/recycling_list_view.h"

namespace el::test {

inline ElementGUI* ListEntry(MainGUI& gui, const std::string& key) {
    RecyclingListView* list = gui.listView();
    for (RecyclingCell* cell : list->ActiveCellViews())
        if (auto* row = dynamic_cast<ScrollElement*>(cell))
            for (ElementGUI* e : {row->firstElement.get(), row->secondElement.get()})
                if (e && e->gameObject().activeInHierarchy() && e->Key == key)
                    return e;
    return nullptr;
}

// The centre of the entry on screen; a failed expectation (and the origin) when it is not shown.
inline ui::Vector2 ListEntryPoint(MainGUI& gui, const std::string& key) {
    ElementGUI* e = ListEntry(gui, key);
    EXPECT_NE(e, nullptr) << "no entry shown for " << key;
    return e ? ui::RectOf(e->gameObject()).ScreenBounds().center() : ui::Vector2{};
}

}  // namespace el::test
