/*
 * Lets hostmain start the menu loop; its return value ends the process.
 */
#include "wireworld.h"

int main(int argc, char** argv) { return mw::hostmain(argc, argv, wireworld::info, wireworld::run); }
