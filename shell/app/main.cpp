// The game.
//
//   elementaria [--headless] [--frames N] [--screenshot FILE] [--package-dir DIR] [--data-dir DIR]
//               [--setting key=value ...]
#include "shell/app/game.h"

int main(int argc, char** argv) {
    return el::RunGame(argc, argv);
}
