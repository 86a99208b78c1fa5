#pragma once

// A value that is not given. Readers return it for a missing key; a feed of
// NoValue means rapid.
constexpr double NoValue = 65535.0;
