/*
 * Hands linauto's info and run to mw::hostmain and returns its result.
 */
#include "linauto.h"

int main(int argc, char** argv) { return mw::hostmain(argc, argv, linauto::info, linauto::run); }
