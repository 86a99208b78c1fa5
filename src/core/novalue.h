#pragma once
// The one marker for "no value given" or "no result": readers of grids,
// parameters, coordinates and kernel outputs compare against it exactly.
constexpr double NoValue = 65535.0;
