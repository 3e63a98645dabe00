/*
 * Shows how an element is made, as a recycling list of recipe rows mixed with native ad cells,
 * together with a large picture of the element. DetailElement drives it: it starts the picture,
 * opens the popup, walks the recipe path and lays out the cells, after which the list asks this
 * popup for counts, heights and cells. The picture comes from a kept file or a download, is
 * decoded on a worker and put in place by a coroutine, with the emoji text standing in meanwhile.
 * Each picture request carries pictureGeneration_, so late results for an earlier element are
 * dropped. path_ and cells_ belong together and change only with a list reload after them.
 */
#include "home/recipe_path_popup.h"

#include <fstream>

#include "crafting/data/data_loader.h"
#include "crafting/list/dark_mode_signal.h"
#include "platform/backend/texture_cache.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/net/http_client.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/helpers/game_tool_text.h"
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
    // The handler holds a Ref, not a bare pointer to the popup. It repaints only the rows now in
    // view, with the cast passing over ad cells; other rows get their colours in GetCellView.
    darkMode_ = DarkModeSignal::OnEnableDarkMode.Subscribe([self = SelfRef<RecipePopup>()](bool dark) {
        if (RecipePopup* popup = self.get())
            if (RecyclingListView* list = popup->_contentHolder.get())
                for (RecyclingCell* cell : list->ActiveCellViews())
                    if (auto* row = dynamic_cast<RecipeItem*>(cell))
                        row->DarkMode(dark);
    });
}

// The download, the decode job and the subscription are ended before the base class takes its
// turn.
void RecipePopup::OnDestroy() {
    StopPicture();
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
    // Opening runs ClearList, which empties path_ and cells_, so the new path must be filled in
    // after this call and not before.
    OpenPopup();
    key_ = key;
    path_ = WalkRecipePath(index, key);
    // Every row's elements must be in the index to be drawn; a row that is not ends the path there.
    for (std::size_t r = 0; r < path_.rows.size(); ++r) {
        const CraftingElement& row = path_.rows[r];
        // A base path is exempt because GetCellView draws it from the row's key and never reads r1
        // or r2. Otherwise the path is cut at the first bad row: if row 2 of 5 fails, rows 0 and 1
        // remain.
        if (!path_.base && (!index.Contains(row.r1) || !index.Contains(row.r2))) {
            Log::Error("Detail Failed: an ingredient of " + row.key + " is not in the index");
            path_.rows.resize(r);
            break;
        }
    }
    // Laid out after the cut, so that no cell points at a removed row. Each entry is either an
    // index into path_.rows or a mark for a native ad.
    cells_ = LayoutRecipeCells(path_.rows.size(), _countLinePerNative, _maxNativeCount);
    if (RecyclingListView* list = _contentHolder.get())
        list->ReloadData(0);
}

void RecipePopup::OpenPopup() {
    PopupBase::OpenPopup();
    ClearList();
}

// Closing does not stop the picture work, so a download still under way can finish and be kept for
// the next time.
void RecipePopup::ClosePopup() {
    if (GameManager* manager = GameManager::Instance())
        manager->ShowInterAds("");
    PopupBase::ClosePopup();
    ClearList();
}

void RecipePopup::DownloadIcon(const std::string& name, const std::string& emoji) {
    // Comes first, so that a reply or decode still running for the previous element can no longer
    // change this one's picture.
    StopPicture();
    if (ui::Text* text = emojiNameText.get()) {
        const ElementLanguage* language = ElementLanguage::Find(engine());
        text->SetText(language ? language->Translate(name) : name);
    }
    // The emoji is shown at once and stays if any later step fails; AdoptPicture hides it only
    // when a picture has taken its place.
    if (ui::Text* big = detailEmoji.get()) {
        big->SetText(emoji);
        big->gameObject().SetActive(true);
    }
    // The picture shown before goes before the next one is asked for.
    if (ui::Image* picture = detailImage.get()) {
        picture->SetSprite({});
        picture->gameObject().SetActive(false);
    }
    ShowLoading(false);
    if (textures == nullptr || pictureFolder.empty() || emoji.empty())
        return;
    // The file name depends on the emoji alone, so elements with the same emoji share one kept
    // picture.
    const std::string file = GameTool::StringToUnicode(emoji) + ".png";
    const std::filesystem::path kept = pictureFolder / file;
    std::error_code ec;
    // With the error code overload, a path that cannot be examined counts as not kept instead of
    // throwing.
    if (std::filesystem::is_regular_file(kept, ec)) {
        ShowLoading(true);
        // Empty bytes tell Decode to read the kept file.
        Decode({}, kept);
        return;
    }
    GameManager* manager = GameManager::Instance();
    if (http == nullptr || manager == nullptr)
        return;
    const std::string url = manager->EmojiToURL(emoji);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    if (httpsOnly && url.rfind("https://", 0) != 0) {
        Log::Warning("Element picture not asked for, icon_storage_link is no https address: " + file);
        return;
    }
    ShowLoading(true);
    Log::Info("Element picture: " + file);
    HttpOptions options;
    options.timeout = std::chrono::seconds(20);
    options.maxBodyBytes = maxPictureBytes;
    options.tag = "Element picture " + file;
    c_downloadImage = http->Get(
        url, options,
        [self = SelfRef<RecipePopup>(), generation = pictureGeneration_, kept](const HttpResponse& reply) {
            RecipePopup* popup = self.get();
            // Covers a reply for an element that has since been replaced; its bytes are neither
            // decoded nor kept.
            if (!popup || generation != popup->pictureGeneration_)
                return;
            if (!reply.Ok()) {
                Log::Warning("Image download fail: " + reply.message);
                popup->ShowLoading(false);
                return;
            }
            popup->Decode(reply.body, kept);
        });
}

// Cancelling may come too late for a result already on its way, so the number is raised as well. A
// request made at generation 3 finds 4 after the next StopPicture, and its result is ignored.
void RecipePopup::StopPicture() {
    ++pictureGeneration_;
    c_downloadImage.Cancel();
    decodeJob_.Cancel();
}

void RecipePopup::ShowLoading(bool loading) {
    if (GameObject* spinner = loadingIcon.get())
        spinner->SetActive(loading);
}

bool RecipePopup::pictureShown() const {
    const ui::Image* picture = detailImage.get();
    return picture && picture->gameObject().activeSelf() && picture->sprite().valid();
}

// Downloaded bytes are kept once they decode; kept bytes are read from the file. Both on a worker.
void RecipePopup::Decode(std::string bytes, std::filesystem::path keepAt) {
    const bool fromFile = bytes.empty();
    // The job gets its own values and no pointer to the popup, because it runs on another thread
    // and the popup may be destroyed in the meantime.
    auto job =
        RunInBackground(engine(), [bytes = std::move(bytes), keepAt, fromFile, maxSide = maxPictureSide,
                                   maxBytes = maxPictureBytes](std::stop_token) {
            Decoded out;
            std::string data = std::move(bytes);
            if (fromFile) {
                std::error_code ec;
                // The size is checked before reading, so a file over the download limit is never
                // loaded into memory.
                const auto size = std::filesystem::file_size(keepAt, ec);
                if (ec || size > maxBytes) {
                    out.error = ec ? "the kept picture cannot be read" : "the kept picture is too large";
                    return out;
                }
                std::ifstream in(keepAt, std::ios::binary);
                data.assign(std::istreambuf_iterator<char>(in), {});
            }
            out.image = backend::PixelImage::DecodePng(std::as_bytes(std::span(data.data(), data.size())),
                                                       maxSide, &out.error);
            std::error_code ec;
            if (!out.image && fromFile) {
                std::filesystem::remove(keepAt, ec);  // damaged: fetched again next time
            } else if (out.image && !fromFile) {
                std::filesystem::create_directories(keepAt.parent_path(), ec);
                // The bytes go to a .part file that is renamed when complete. Written directly, an
                // interrupted file would carry the final name and be taken for a kept picture by
                // DownloadIcon.
                const std::filesystem::path part = keepAt.string() + ".part";
                {
                    // The inner scope closes the stream, flushing what is still buffered, before
                    // the file is renamed or removed.
                    std::ofstream file(part, std::ios::binary | std::ios::trunc);
                    file.write(data.data(), static_cast<std::streamsize>(data.size()));
                    // A failed write does not cost the player the picture: AdoptPicture goes by
                    // the image, not by this text.
                    if (!file)
                        out.error = "not kept";
                }
                if (out.error.empty())
                    std::filesystem::rename(part, keepAt, ec);
                else
                    std::filesystem::remove(part, ec);
            }
            return out;
        });
    // The handle is stored so that StopPicture can cancel the job while the coroutine waits on its
    // own copy.
    decodeJob_ = job;
    StartCoroutine(AdoptPicture(SelfRef<RecipePopup>(), job, pictureGeneration_));
}

// The parameters are taken by value and live in the coroutine's frame, so they are still valid
// after the wait, when the popup may be gone.
Co<> RecipePopup::AdoptPicture(Ref<RecipePopup> self, Async<Decoded> job, std::uint64_t generation) {
    Decoded decoded = co_await job;
    RecipePopup* popup = self.get();
    if (!popup || generation != popup->pictureGeneration_)
        co_return;
    // Comes after the generation test, as an outdated job must not hide the spinner of the picture
    // now loading.
    popup->ShowLoading(false);
    if (!decoded.image) {
        Log::Warning("Image download fail: " + decoded.error);
        co_return;
    }
    backend::Texture texture =
        popup->textures ? popup->textures->FromPixels(*decoded.image) : backend::Texture{};
    ui::Image* picture = popup->detailImage.get();
    if (!texture || !picture)
        co_return;
    picture->SetSprite(ui::Sprite::FromTexture(std::move(texture)));
    picture->preserveAspect = true;
    picture->gameObject().SetActive(true);
    if (ui::Text* big = popup->detailEmoji.get())
        big->gameObject().SetActive(false);
}

// Path and cells are emptied before the reload, so the list asks for zero cells and reads nothing
// from the old path.
void RecipePopup::ClearList() {
    path_ = {};
    cells_.clear();
    if (RecyclingListView* list = _contentHolder.get())
        list->ReloadData(0);
}

int RecipePopup::GetNumberOfCells(RecyclingListView&) {
    return static_cast<int>(cells_.size());
}

// The index is used unchecked, so the list must ask only for cells from 0 to GetNumberOfCells - 1,
// and cells_ must not change without a reload.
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
    // An element not in the index is shown with its key as the name and no icon.
    auto part = [&](const std::string& key) {
        const auto e = index.Find(key);
        return std::pair<std::string, std::string>{e ? std::string(e->name) : key,
                                                   e ? std::string(e->emoji) : std::string()};
    };
    // A base element has no ingredients to show, so all three tiles carry the element itself.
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
    // Set on every request, because the signal handler in Awake reaches only rows in view and a
    // reused row may still have the old colours.
    row.DarkMode(manager && manager->userData.isDarkMode);
    return row;
}

}  // namespace el
