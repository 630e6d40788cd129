/*
 * Passes the arguments, program info and gallery loop to hostmain, whose result becomes the exit
 * code.
 */
#include "recfrac.h"

int main(int argc, char** argv) { return mw::hostmain(argc, argv, recfrac::info, recfrac::run); }
