#pragma once
// A STEP placement as two angles and an origin: the reader turns an axis
// direction into the angles (DirectionToAngles) and places the local points
// (U, V) of the placement's plane with them (PlacePoint), never through a
// matrix. Angles are radians.
namespace placement {

// The local point (U, V, 0) turned by Rz(C)·Ry(B)·Rx(−A) and moved to the
// origin (X0, Y0, Z0). Local coordinates below 0.001 in magnitude count as 0.
void PlacePoint(double U, double V, double A, double B, double C, double X0, double Y0, double Z0, double& X,
                double& Y, double& Z);
// The angles A, B (C is always 0) that turn the Z axis to the direction
// (X, Y, Z), taken as written, not normalised. Components are snapped first:
// below 0.001 to 0, beyond ±0.999 to ±1.
void DirectionToAngles(double X, double Y, double Z, double& A, double& B, double& C);
// Three points that span the placed plane: the local points (−100, 0),
// (100, 0) and (0, 100) placed.
void PlacementPlanePoints(double A, double B, double C, double X0, double Y0, double Z0, double& X1, double& Y1,
                          double& Z1, double& X2, double& Y2, double& Z2, double& X3, double& Y3, double& Z3);

}  // namespace placement
