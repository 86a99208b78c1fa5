#pragma once
// The data window's 2D and 3D geometry kernel with its result fields.

class GeometryKernel {
public:
};
