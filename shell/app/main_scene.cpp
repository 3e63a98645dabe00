// The scene "Main". The board, the owned-element list and the home tabs come with their own parts of
// the game and are built here when they land; until then the home screen shows its frame: the title
// and the elements the player owns.
#include "crafting/data/data_loader.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/text.h"
#include "shell/app/app_scenes.h"
#include "shell/game_manager.h"
#include "shell/ui_art.h"
#include "shell/ui_build.h"

namespace el {
namespace {

// Up to eight of the player's elements, four to a row.
void AddOwnedElements(GameObject& parent, UiArt& art) {
    GameManager* game = GameManager::Instance();
    DataLoader* data = DataLoader::Instance();
    if (game == nullptr)
        return;
    const auto& owned = game->userData.unlockedElements;
    const std::size_t shown = std::min<std::size_t>(owned.size(), 8);
    for (std::size_t i = 0; i < shown; ++i) {
        std::string emoji = "❔";
        std::string name = owned[i];
        if (data && data->IsLoadFinished())
            if (auto element = data->IndexTable().Find(owned[i])) {
                emoji = std::string(element->emoji);
                name = std::string(element->name);
            }
        const float x = -345.0f + 230.0f * static_cast<float>(i % 4);
        const float y = 180.0f - 300.0f * static_cast<float>(i / 4);
        auto& tile = UiBox(parent, "Element " + owned[i], {0.5f, 0.5f}, {x, y}, {200, 200});
        UiImage(tile, art.Sliced("tile", 1.0f), ui::Color::White(), ui::Image::Type::Sliced).raycastTarget =
            false;
        auto& face = UiFill(tile.gameObject(), "Emoji");
        face.SetOffsetMin({18, 26});
        face.SetOffsetMax({-18, -18});
        UiText(face, emoji, {100, palette::kInk, ui::TextAnchor::MiddleCenter});
        auto& label = UiBox(tile.gameObject(), "Name", {0.5f, 0}, {0, -40}, {220, 56});
        UiText(label, name, {36, palette::kSoftInk, ui::TextAnchor::MiddleCenter, true});
    }
}

// The scene is built while the splash still loads the data: the tiles are filled once it activates.
class OwnedElementsPreview : public Component {
public:
    explicit OwnedElementsPreview(UiArt& art) : art_(art) {}

protected:
    void Start() override { AddOwnedElements(gameObject(), art_); }

private:
    UiArt& art_;
};

}  // namespace

void BuildMainScene(Scene& scene, AppServices& services) {
    UiArt& art = *services.art;
    auto& root = scene.CreateObject("Home Canvas");
    BuildCanvas(root, 0);
    auto& background = UiFill(root, "Background");
    UiImage(background, art.Picture("bg_main", 540), ui::Color::Hex(0xF1EEFF)).raycastTarget = false;
    auto& title = UiBox(root, "Title", {0.5f, 1}, {0, -200}, {1000, 160});
    UiText(title, "Elementaria", {110, palette::kInk, ui::TextAnchor::MiddleCenter, true});
    auto& subtitle = UiBox(root, "Subtitle", {0.5f, 1}, {0, -320}, {1000, 80});
    UiText(subtitle, "Your elements", {50, palette::kSoftInk, ui::TextAnchor::MiddleCenter});
    auto& board = UiBox(root, "Board", {0.5f, 0.5f}, {0, 0}, {1000, 900});
    board.gameObject().AddComponent<OwnedElementsPreview>(art);
}

void BuildExploreScene(Scene& scene, AppServices& services) {
    UiArt& art = *services.art;
    auto& root = scene.CreateObject("Explore Canvas");
    BuildCanvas(root, 0);
    auto& background = UiFill(root, "Background");
    UiImage(background, art.Picture("bg_explore", 540), ui::Color::Hex(0xE8F6FF)).raycastTarget = false;
    auto& title = UiBox(root, "Title", {0.5f, 1}, {0, -200}, {1000, 160});
    UiText(title, "Explore", {110, palette::kInk, ui::TextAnchor::MiddleCenter, true});
}

}  // namespace el
