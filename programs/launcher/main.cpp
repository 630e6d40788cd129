/*
 * Hands the command line, the launcher's info and its run function to hostmain.
 */
#include "launcher.h"

int main(int argc, char** argv) { return mw::hostmain(argc, argv, launcher::info, launcher::run); }
