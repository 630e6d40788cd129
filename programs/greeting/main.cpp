/*
 * Hands the greeting's info and run function to the shared hostmain.
 */
#include "greeting.h"

int main(int argc, char** argv) { return mw::hostmain(argc, argv, greeting::info, greeting::run); }
