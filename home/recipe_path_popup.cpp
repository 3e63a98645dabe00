#include "home/recipe_path_popup.h"

#include "crafting/data/data_loader.h"
#include "crafting/list/dark_mode_signal.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/state/game_manager.h"
#include "shell/widgets/element_language.h"

namespace el {

void RecipeItem::CreateRecipe(const std::string& firstKey, const std::string& firstName,
                              const std::string& firstIcon, const std::string& secondKey,
                              const std::string& secondName, const std::string& secondIcon,
                              const std::string& resultKey, const std::string& resultName,
                              const std::string& resultIcon) {
    if (ElementGUI* tile = _firstElem.get())
        tile->Create(firstKey, firstName, firstIcon);
    if (ElementGUI* tile = _secondElem.get())
        tile->Create(secondKey, secondName, secondIcon);
    if (ElementGUI* tile = _resultElem.get())
        tile->Create(resultKey, resultName, resultIcon);
}

void RecipeItem::DarkMode(bool dark) {
    for (const Ref<ElementGUI>& ref : {_firstElem, _secondElem, _resultElem})
        if (ElementGUI* tile = ref.get())
            tile->DarkMode(dark, false);
}

void RecipePopup::Awake() {
    if (RecyclingListView* list = _contentHolder.get())
        list->SetDataSource(this);
    darkMode_ = DarkModeSignal::OnEnableDarkMode.Subscribe([self = SelfRef<RecipePopup>()](bool dark) {
        if (RecipePopup* popup = self.get())
            if (RecyclingListView* list = popup->_contentHolder.get())
                for (RecyclingCell* cell : list->ActiveCellViews())
                    if (auto* row = dynamic_cast<RecipeItem*>(cell))
                        row->DarkMode(dark);
    });
}

void RecipePopup::OnDestroy() {
    darkMode_.Disconnect();
    PopupBase::OnDestroy();
}

void RecipePopup::DetailElement(const std::string& key) {
    DataLoader* loader = DataLoader::Instance();
    if (!loader || !loader->IsLoadFinished())
        return;
    const IndexTable& index = loader->IndexTable();
    const auto element = index.Find(key);
    if (!element)
        return;
    DownloadIcon(std::string(element->name), std::string(element->emoji));
    OpenPopup();
    key_ = key;
    path_ = WalkRecipePath(index, key);
    // Every row's elements must be in the index to be drawn; a row that is not ends the path there.
    for (std::size_t r = 0; r < path_.rows.size(); ++r) {
        const CraftingElement& row = path_.rows[r];
        if (!path_.base && (!index.Contains(row.r1) || !index.Contains(row.r2))) {
            Log::Error("Detail Failed: an ingredient of " + row.key + " is not in the index");
            path_.rows.resize(r);
            break;
        }
    }
    cells_ = LayoutRecipeCells(path_.rows.size(), _countLinePerNative, _maxNativeCount);
    if (RecyclingListView* list = _contentHolder.get())
        list->ReloadData(0);
}

void RecipePopup::OpenPopup() {
    PopupBase::OpenPopup();
    ClearList();
}

void RecipePopup::ClosePopup() {
    if (GameManager* manager = GameManager::Instance())
        manager->ShowInterAds("");
    PopupBase::ClosePopup();
    ClearList();
}

void RecipePopup::DownloadIcon(const std::string& name, const std::string& emoji) {
    if (ui::Text* text = emojiNameText.get()) {
        const ElementLanguage* language = ElementLanguage::Find(engine());
        text->SetText(language ? language->Translate(name) : name);
    }
    if (ui::Text* big = detailEmoji.get())
        big->SetText(emoji);
    if (GameObject* loading = loadingIcon.get())
        loading->SetActive(false);
}

void RecipePopup::ClearList() {
    path_ = {};
    cells_.clear();
    if (RecyclingListView* list = _contentHolder.get())
        list->ReloadData(0);
}

int RecipePopup::GetNumberOfCells(RecyclingListView&) {
    return static_cast<int>(cells_.size());
}

float RecipePopup::GetCellViewSize(RecyclingListView&, int dataIndex) {
    return IsNativeCell(cells_[static_cast<std::size_t>(dataIndex)]) ? _nativeHeight : _rowHeight;
}

RecyclingCell& RecipePopup::GetCellView(RecyclingListView& list, int dataIndex, int) {
    const int entry = cells_[static_cast<std::size_t>(dataIndex)];
    if (IsNativeCell(entry)) {
        NativeAdCell& cell = list.GetCellView<NativeAdCell>(
            "native", [this](GameObject& content) -> NativeAdCell& { return _nativeAds(content); });
        cell.number = NativeCellNumber(entry);
        return cell;
    }
    RecipeItem& row = list.GetCellView<RecipeItem>(
        "recipe", [this](GameObject& content) -> RecipeItem& { return _itemTemplate(content); });
    const CraftingElement& recipe = path_.rows[static_cast<std::size_t>(entry)];
    const IndexTable& index = DataLoader::Instance()->IndexTable();
    auto part = [&](const std::string& key) {
        const auto e = index.Find(key);
        return std::pair<std::string, std::string>{e ? std::string(e->name) : key,
                                                   e ? std::string(e->emoji) : std::string()};
    };
    if (path_.base) {
        const auto [name, icon] = part(recipe.key);
        row.CreateRecipe(recipe.key, name, icon, recipe.key, name, icon, recipe.key, name, icon);
    } else {
        const auto [n1, i1] = part(recipe.r1);
        const auto [n2, i2] = part(recipe.r2);
        const auto [n, i] = part(recipe.key);
        row.CreateRecipe(recipe.r1, n1, i1, recipe.r2, n2, i2, recipe.key, n, i);
    }
    GameManager* manager = GameManager::Instance();
    row.DarkMode(manager && manager->userData.isDarkMode);
    return row;
}

}  // namespace el
