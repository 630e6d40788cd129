#include "chaosgame.h"
#include "platform.h"

int main(int argc, char** argv) { return mw::hostmain(argc, argv, "chaosgame", chaos::chaosgame); }
