#pragma once
// The scene "Explore" as the game shows it: the theme's header (home button, icon and title,
// progress, hint and dark-mode buttons), the shared board and owned list in the theme's frame, the
// board wipe, the hint popup with its bubble and notice, the completion popup and the panel that
// stands in for a theme that could not be opened. Without textures everything is in plain colours.
#include <filesystem>

namespace el {

class ExploreController;
class Localization;
class Scene;
class UiArt;

struct ExploreSceneInputs {
    UiArt* art = nullptr;
    std::filesystem::path packageDir;      // holds explore/catalogue.json and ExploreData/
    Localization* localization = nullptr;  // the UI-text library; English without
};

ExploreController& BuildExploreGame(Scene& scene, const ExploreSceneInputs& inputs);

}  // namespace el
