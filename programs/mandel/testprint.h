// How the tests name a recursion and a kind in their messages: by their menu keys.
#pragma once
#include <ostream>

#include "mandel.h"

namespace mandel {

inline std::ostream& operator<<(std::ostream& o, recursion t) { return o << typekey(t); }
inline std::ostream& operator<<(std::ostream& o, picturekind k) { return o << kindkey(k); }

}  // namespace mandel
