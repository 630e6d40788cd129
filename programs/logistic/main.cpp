/*
 * Hands the program's info and its run function to the host's entry point.
 */
#include "logistic.h"

int main(int argc, char** argv) { return mw::hostmain(argc, argv, logistic::info, logistic::run); }
