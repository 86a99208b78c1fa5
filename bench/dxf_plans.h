#pragma once
// The drawings of the DXF benchmarks, written by bench/make_dxf.py into the
// build folder the first time one is asked for.
#include <cstdlib>
#include <string>

// The path of a plan, written first when it is missing; empty when the
// plans cannot be written (no ezdxf).
inline std::string Plan(int version, bool quarter) {
  static const bool written = [] {
#ifdef ZARNO_NO_EZDXF
    return false;
#endif
    const std::string command =
        "/usr/bin/python3 " ZARNO_SOURCE_DIR "/bench/make_dxf.py " ZARNO_DXF_BENCH_DATA " 2>&1";
    return std::system(command.c_str()) == 0;
  }();
  if (!written) return {};
  return std::string(ZARNO_DXF_BENCH_DATA) + (version == 0 ? "/plan_r2000" : "/plan_r12") + (quarter ? "_quarter" : "") +
         ".dxf";
}

// The drawing of block references, or its quarter; empty like Plan.
inline std::string BlockDrawing(bool quarter) {
  if (Plan(0, false).empty()) return {};
  return std::string(ZARNO_DXF_BENCH_DATA) + (quarter ? "/blocks_quarter.dxf" : "/blocks.dxf");
}
