/*
 * Hands the conics info and run function to the shared hostmain.
 */
#include "conics.h"

int main(int argc, char** argv) { return mw::hostmain(argc, argv, conics::info, conics::run); }
