/*
 * Passes odesolve::info and odesolve::run to mw::hostmain, whose result becomes the exit code.
 */
#include "odesolve.h"

int main(int argc, char** argv) { return mw::hostmain(argc, argv, odesolve::info, odesolve::run); }
