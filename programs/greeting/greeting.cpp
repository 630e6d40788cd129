/*
 * Writes a line, then waits in ReadLine before returning 0.
 */
#include "greeting.h"

#include "platform/platform.h"

namespace greeting {

int run() {
    mw::WriteLn("hallo");
    mw::ReadLine();
    return 0;
}

}  // namespace greeting
