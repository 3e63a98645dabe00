#pragma once
// A theme's own picture (art named by its thumbnail), with the fallback every view shares: where the
// picture cannot be drawn the theme's emoji stands on a plate of its colour and an error line names
// the picture.
#include <memory>

#include "explore/theme_data.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

namespace el {

class UiArt;

// The theme's picture drawn for `size` canvas units, or an invalid sprite when it cannot be drawn.
// Without textures (plain colours) nothing is logged; a missing or unsafe name is.
ui::Sprite ThemePictureArt(UiArt* art, const ExploreThemeData& theme, ui::Vector2 size);

// A thumbnail whose theme is chosen after it is built (shop cards, the buy popup, shop pages).
class ThemePictureView : public Component {
public:
    UiArt* art = nullptr;  // the run's art; null draws the plain fallback
    Ref<ui::Image> plate;
    Ref<ui::Text> emoji;
    ui::Sprite fallbackPlate;  // drawn sliced in the theme's colour under the emoji

    void Show(const ExploreThemeData& theme);
    // Both the picture and the emoji (the paged shop greys themes not owned).
    void SetMaterial(const std::shared_ptr<ui::Material>& material);
};

}  // namespace el
