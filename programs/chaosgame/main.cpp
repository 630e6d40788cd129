/*
 * Passes chaosgame::run to mw::hostmain, whose result becomes the exit code.
 */
#include "chaosgame.h"

int main(int argc, char** argv) { return mw::hostmain(argc, argv, chaosgame::info, chaosgame::run); }
