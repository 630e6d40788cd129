// life and life_mono: the same program, built twice with different default
// colours (LIFE_COLOURS, set by the build), the second for a black-and-white screen.
#include "life.h"
#include "platform.h"

using namespace mw;

int life() { return lifeprogram(LIFE_COLOURS); }

int main(int argc, char** argv) { return hostmain(argc, argv, LIFE_NAME, life); }
