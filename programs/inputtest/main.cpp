/*
 * Hands the input test's info and run function to hostmain.
 */
#include "inputtest.h"

int main(int argc, char** argv) { return mw::hostmain(argc, argv, inputtest::info, inputtest::run); }
