// greeting: writes one word and waits for Enter, the smallest program of the
// suite, to show that a program starts and ends cleanly in text mode.
#include "platform.h"

using namespace mw;

int greeting() {
    WriteLn("hallo");
    ReadLine();
    return 0;
}

int main(int argc, char** argv) { return hostmain(argc, argv, "greeting", greeting); }
