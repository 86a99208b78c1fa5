#pragma once
// The DXF window's arc rule, shared by its painting and its tests.

// The sweep of an arc as the DXF window draws it: a whole turn (negative
// for a negative radius) when the start and end directions agree within
// 1e-10, else the signed sweep from A1 to A2.
double DxfArcSweep(double R, double A1, double A2);

// The most chords an arc of this sweep is drawn with: 30 a turn, 10 while
// the mouse drags, never below 2. 0 for a sweep that is not finite, which
// draws nothing.
int DxfArcMostSegments(double Sweep, bool QuickDraw);
