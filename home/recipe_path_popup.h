#pragma once
// The recipe popup of a library tile: the element's picture and translated name over its recipe
// path, one row "first + second = result" per recipe from the farthest ancestors down to the
// element's own, with native-ad cells among the rows (one above the first row, then one after every
// three rows, three at most). A base element shows one row of itself three times.
//
// The rows are a recycling list as well, so a long path costs no more objects than a short one.
// The native cells stay empty until the game has native ads.
//
// The picture comes from the element-image address (https only), at most `maxPictureBytes` and
// `maxPictureSide` pixels a side, decoded on a worker and kept in `pictureFolder`, so the next showing
// reads the file. Until it is there, and when it cannot be had, the emoji stands in its place.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "crafting/list/element_gui.h"
#include "home/recipe_path_walk.h"
#include "platform/backend/pixel_image.h"
#include "platform/core/task.h"
#include "platform/kit/recycling_list_view.h"
#include "platform/net/http_transfer.h"
#include "shell/popups/popup_base.h"

namespace el {

class HttpClient;
namespace backend {
class TextureCache;
}

namespace ui {
class Image;
class Text;
}  // namespace ui

// One recipe row: three tiles.
class RecipeItem : public RecyclingCell {
public:
    Ref<ElementGUI> _firstElem;
    Ref<ElementGUI> _secondElem;
    Ref<ElementGUI> _resultElem;

    void CreateRecipe(const std::string& firstKey, const std::string& firstName, const std::string& firstIcon,
                      const std::string& secondKey, const std::string& secondName,
                      const std::string& secondIcon, const std::string& resultKey,
                      const std::string& resultName, const std::string& resultIcon);
    void DarkMode(bool dark);
};

// A native-ad cell between the rows.
class NativeAdCell : public RecyclingCell {
public:
    int number = 0;
};

class RecipePopup : public PopupBase, public RecyclingListDataSource {
public:
    // --- scene data
    int _countLinePerNative = 3;
    int _maxNativeCount = 3;
    Ref<RecyclingListView> _contentHolder;
    std::function<RecipeItem&(GameObject& content)> _itemTemplate;
    std::function<NativeAdCell&(GameObject& content)> _nativeAds;
    float _rowHeight = 100;
    float _nativeHeight = 100;
    Ref<GameObject> loadingIcon;
    Ref<ui::Image> detailImage;
    Ref<ui::Text> detailEmoji;  // the emoji, shown where no picture is
    Ref<ui::Text> emojiNameText;
    // Where pictures come from and go; without a client, textures or folder the emoji stays.
    HttpClient* http = nullptr;                 // must outlive the scene
    backend::TextureCache* textures = nullptr;  // must outlive the scene
    std::filesystem::path pictureFolder;
    bool httpsOnly = true;
    std::size_t maxPictureBytes = std::size_t{1} << 20;
    int maxPictureSide = 1024;

    // Shows the recipe path of `key`; nothing happens for a key the index lacks.
    void DetailElement(const std::string& key);
    void OpenPopup() override;
    void ClosePopup() override;
    // The translated name, the emoji in the picture's place, and the picture on its way.
    void DownloadIcon(const std::string& name, const std::string& emoji);
    // A picture is shown (not the emoji).
    bool pictureShown() const;
    void ClearList();

    int GetNumberOfCells(RecyclingListView& list) override;
    float GetCellViewSize(RecyclingListView& list, int dataIndex) override;
    RecyclingCell& GetCellView(RecyclingListView& list, int dataIndex, int cellIndex) override;

    // --- reading
    const std::string& shownKey() const { return key_; }
    const RecipePath& path() const { return path_; }
    // Row numbers and native cells (IsNativeCell) in display order.
    const std::vector<int>& cells() const { return cells_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Decoded {
        std::optional<backend::PixelImage> image;
        std::string error;
    };
    void StopPicture();
    void ShowLoading(bool loading);
    void Decode(std::string bytes, std::filesystem::path keepAt);
    static Co<> AdoptPicture(Ref<RecipePopup> self, Async<Decoded> job, std::uint64_t generation);

    std::uint64_t pictureGeneration_ = 0;
    HttpTransfer c_downloadImage;
    Async<Decoded> decodeJob_;
    std::string key_;
    RecipePath path_;
    std::vector<int> cells_;
    Subscription darkMode_;
};

}  // namespace el
