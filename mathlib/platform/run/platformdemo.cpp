// A small program for the tests of the scripted host: it writes, reads a line,
// draws, sounds and prints, so that every dump file has something in it.
#include "platform.h"

using namespace mw;

static int platformdemo() {
    ClrScr();
    Write("Bitte Taste: ");
    ReadLine();
    int driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    SetBkColor(1);
    PutPixel(20, 10, 14);
    Sound(440);
    Delay(250);
    NoSound();
    LstWriteLn("Bild");
    ParallelOut(1);
    ParallelOut(2);
    CloseGraph();
    WriteLn("fertig");
    return 0;
}

int main(int argc, char** argv) { return hostmain(argc, argv, programinfo{"platformdemo"}, platformdemo); }
