// life and life_mono: the same program built twice, the second with the
// default colours of a black-and-white screen.
#include <string_view>

#include "life.h"

int main(int argc, char** argv) {
    if (std::string_view(MW_EXECUTABLE) == "life_mono") return mw::hostmain(argc, argv, life::monoinfo, life::runmono);
    return mw::hostmain(argc, argv, life::info, life::run);
}
