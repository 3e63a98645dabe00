#pragma once
// The whole game from its command line to the last frame; the executable is this and nothing more.
#include <functional>

namespace el {

class Engine;
struct AppServices;
namespace backend {
class Backend;
}

struct GameHooks {
    // Once everything is set up, before the first frame (benches and checks watch the run from here).
    std::function<void(Engine&, backend::Backend&, AppServices&)> started;
};

// The exit code: 0, 1 when the game could not start or end well, 2 for a bad command line.
int RunGame(int argc, const char* const* argv, const GameHooks& hooks = {});

}  // namespace el
