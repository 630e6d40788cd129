#include "mandel.h"
#include "platform.h"

int main(int argc, char** argv) { return mw::hostmain(argc, argv, "mandel", mandel::mandel); }
