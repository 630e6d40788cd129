// chaosgame's dialogs in the text screen and after a run.
#include "chaosgame.h"

#include "platform/print/hardcopy.h"
#include "kit.h"
#include "platform/platform.h"

using namespace mw;

namespace chaosgame {

void introduce(const part& pt) {
    for (int i = 0; i < 3; ++i) WriteLn();
    for (const char* line : pt.intro) WriteLn(utf8tocp437(line));
    for (int i = 0; i < 4; ++i) WriteLn();
    WriteLn("Starten mit beliebiger Taste");
    onekey();
}

int askafterrun() {
    ReadLine();
    int key = onekey();
    if (key == 'j') hardcopy(false);
    return key;
}

}  // namespace chaosgame
