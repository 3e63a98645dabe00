#pragma once
// The tester's popup as the game places it: its own canvas above everything, a switch for each of
// its three flags, a minus and a plus for each of its three numbers, and a close button.
namespace el {

class CheatManager;
class Scene;
class UiArt;

// Builds it in `scene`; it wakes at once, moves itself across scene loads and opens on its first
// frame. `shipped`: whether this build carries it (a build that does not removes it again).
CheatManager& BuildCheatPopup(Scene& scene, UiArt& art, bool shipped);

}  // namespace el
