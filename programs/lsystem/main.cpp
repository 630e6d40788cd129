/*
 * Starts lsystem under the shared host, whose result becomes the exit code.
 */
#include "lsystem.h"

int main(int argc, char** argv) { return mw::hostmain(argc, argv, lsystem::info, lsystem::run); }
