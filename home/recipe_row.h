#pragma once
// A recipe on one row: the two owned elements and what they make ("first + second = result").
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "shell/widgets/ui_element.h"

namespace el {

class RecipeRow : public Component {
public:
    Ref<UIElement> first;
    Ref<UIElement> second;
    Ref<UIElement> result;

    void CreateRecipe(std::string key1, std::string name1, std::string icon1, std::string key2,
                      std::string name2, std::string icon2, std::string key3, std::string name3,
                      std::string icon3);
    // Fills the row from the index; false (the row left as it was) when a key is not in it.
    bool CreateFromIndex(const std::string& key1, const std::string& key2, const std::string& key3);
};

}  // namespace el
