#pragma once
#include <cmath>

#include "core/tolerances.h"

// A value that is not given. Readers return it for a missing key; a feed of
// NoValue means rapid.
constexpr double NoValue = 65535.0;

// Whether a drawn position stands for one not given: the views draw no line
// from or to it as it is.
inline bool NotGiven(double x) { return std::fabs(x - NoValue) <= tolerance::kNotGivenSlack; }
