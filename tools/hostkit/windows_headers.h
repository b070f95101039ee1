// <windows.h> as every Windows source of the hosts and their tests includes
// it: without its min and max macros, which would break std::min, std::max
// and std::numeric_limits<T>::max() in any file that includes it.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
