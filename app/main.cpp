// The game.
//
//   elementaria --help  lists the options
#include "app/game.h"

int main(int argc, char** argv) {
    return el::RunGame(argc, argv);
}
