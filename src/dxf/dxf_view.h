#pragma once
// The DXF window's arc rule, shared by its painting and its tests.

// The most chords an arc of this sweep is drawn with: 30 a turn, 10 while
// the mouse drags, never below 2. 0 for a sweep that is not finite, which
// draws nothing.
int DxfArcMostSegments(double Sweep, bool QuickDraw);
