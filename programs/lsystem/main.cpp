#include "lsystem.h"
#include "platform.h"

int main(int argc, char** argv) { return mw::hostmain(argc, argv, "lsystem", lsystem); }
