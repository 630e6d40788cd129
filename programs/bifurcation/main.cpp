/*
 * Hands bifurcation's info and run to hostmain, whose result becomes the exit code.
 */
#include "bifurcation.h"

int main(int argc, char** argv) { return mw::hostmain(argc, argv, bifurcation::info, bifurcation::run); }
