/*
 * Hands `mandel::run` to `hostmain`, whose result becomes the exit code.
 */
#include "mandel.h"

int main(int argc, char** argv) { return mw::hostmain(argc, argv, mandel::info, mandel::run); }
