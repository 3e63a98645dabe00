#pragma once
// What element lists offer to the sort menu and to the search field.
#include <string_view>

namespace el {

class ISortable {
public:
    virtual ~ISortable() = default;
    virtual void SortByTime() = 0;
    virtual void SortByName() = 0;
};

class ISearchable {
public:
    virtual ~ISearchable() = default;
    virtual void Search(std::string_view keyword) = 0;
    virtual void CloseSearch() = 0;
};

}  // namespace el
