// inputtest: exercises the prompted input routines in a loop, writing after
// each call a value computed from the result, so that every key path of the
// routines can be tried by hand. Typing xxx as the text ends it.
#include "inputtest.h"

#include "platform/platform.h"
#include "prompt.h"

using namespace mw;

namespace inputtest {

int run() {
    inputteststate st;
    ClrScr();
    do {
        WriteLn("readint");
        readint(st.i, inputform::exercise);
        WriteLn();
        WriteLn("i+7= " + std::to_string(static_cast<int16_t>(st.i + 7)));

        WriteLn("readintsingle ");
        readintsingle(st.i);
        WriteLn();
        WriteLn("i-9 = " + std::to_string(static_cast<int16_t>(st.i - 9)));

        WriteLn("readreal y ");
        readreal(st.y, 3, 4, inputform::exercise);
        WriteLn();
        WriteLn("y +10 = " + fmtreal(st.y + 10, 3, 4));

        WriteLn("readrealsingle ");
        readrealsingle(st.y, 3, 4);
        WriteLn();
        WriteLn("y= " + fmtreal(st.y, 3, 4));

        WriteLn("readstring  (ende mit xxx)");
        readstring(st.s);
        WriteLn();
        WriteLn("Es ist " + st.s);

        ReadLine();
    } while (st.s != "xxx");
    return 0;
}

}  // namespace inputtest
