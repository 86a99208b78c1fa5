#!/usr/bin/python3
"""Writes the STL files of the STL reading benchmark into FOLDER with
numpy-stl (Debian's python3-stl, run by the system's python3), each file only
when it is missing:

    bench/make_stl.py FOLDER

wave_N_binary.stl and wave_N_ascii.stl for N = 250000 and 1000000 facets: a
tessellated wavy surface (a height field over a grid, two triangles a cell),
with unit normals."""
import os
import sys

import numpy
from stl import mesh, Mode

SIZES = {250000: (250, 500), 1000000: (500, 1000)}  # cells along X and Y


def wave(cells_x, cells_y):
    x = numpy.linspace(0, 200, cells_x + 1)
    y = numpy.linspace(0, 400, cells_y + 1)
    gx, gy = numpy.meshgrid(x, y, indexing='ij')
    gz = 5 * numpy.sin(gx / 10) * numpy.cos(gy / 15) + 0.02 * gx
    points = numpy.stack([gx, gy, gz], axis=-1)
    a = points[:-1, :-1].reshape(-1, 3)
    b = points[1:, :-1].reshape(-1, 3)
    c = points[1:, 1:].reshape(-1, 3)
    d = points[:-1, 1:].reshape(-1, 3)
    m = mesh.Mesh(numpy.zeros(2 * len(a), dtype=mesh.Mesh.dtype))
    m.vectors[0::2] = numpy.stack([a, b, c], axis=1)
    m.vectors[1::2] = numpy.stack([a, c, d], axis=1)
    normals = numpy.cross(m.vectors[:, 1] - m.vectors[:, 0], m.vectors[:, 2] - m.vectors[:, 0])
    m.normals[:] = normals / numpy.linalg.norm(normals, axis=1)[:, None]
    return m


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for facets, (cells_x, cells_y) in SIZES.items():
        m = None
        for kind, mode in (('binary', Mode.BINARY), ('ascii', Mode.ASCII)):
            name = 'wave_%d_%s.stl' % (facets, kind)
            path = os.path.join(folder, name)
            if os.path.exists(path):
                continue
            if m is None:
                m = wave(cells_x, cells_y)
                assert len(m.vectors) == facets
            # Written beside the target and renamed, so that an interrupted
            # run leaves no half file for the next one to take.
            with open(path + '.part', 'wb') as fh:
                m.save(name, fh=fh, mode=mode, update_normals=False)
            os.replace(path + '.part', path)


if __name__ == '__main__':
    main()
