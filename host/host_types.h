// The host's scalar types as the plug-in's own code sees them.
#pragma once

#include <cstdint>

// The host's truth value: any non-zero value is TRUE.
using Bool = int32_t;
using Int32 = int32_t;

inline constexpr Bool TRUE = 1;
inline constexpr Bool FALSE = 0;
