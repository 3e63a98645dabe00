#pragma once
// Screens the scenes share: the loading screen behind later scene switches.
namespace el {

class Scene;
class SceneLoading;
class UiArt;

// The loading screen on its own canvas above the game's, hidden until a switch starts. It keeps
// itself across scene loads.
SceneLoading& BuildSceneLoading(Scene& scene, UiArt& art);

}  // namespace el
