#pragma once
// OpenCascade reading a STEP file into shapes and meshing them, the
// reference of the STEP load benchmark. Only the benchmark links it.
#include <cstdint>
#include <string>

#include "thread_clock.h"

struct OcctMeshed {
  bool Read = false;
  ThreadClock::duration ReadTime{};  // ReadFile and TransferRoots
  ThreadClock::duration MeshTime{};  // BRepMesh_IncrementalMesh
  std::int64_t Triangles = 0;
};

// Reads FILE with STEPControl_Reader (ReadFile, TransferRoots) and meshes
// the result with a linear deflection of 0.1 and an angular one of 0.5, on
// the calling thread alone.
OcctMeshed ReadAndMeshOpenCascade(const std::string& file);
