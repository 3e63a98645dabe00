#pragma once
// The seconds the player has left the screen alone, for the alerts that nudge an idle player (the
// explore hint, the get-element offer): a press this frame starts the count again.
namespace el {

class Engine;

// Adds `deltaSeconds` to `seconds`, or sets it to 0 when the pointer went down this frame. True once
// the count is past `threshold`.
bool CountIdle(Engine& engine, float& seconds, double deltaSeconds, float threshold);

}  // namespace el
