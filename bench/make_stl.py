#!/usr/bin/python3
"""Writes the STL files of the STL reading benchmark into FOLDER with
numpy-stl (Debian's python3-stl, run by the system's python3), each file only
when it is missing:

    bench/make_stl.py FOLDER

wave_N_binary.stl and wave_N_ascii.stl for N = 250000 and 1000000 facets: a
tessellated wavy surface (a height field over a grid, two triangles a cell),
with unit normals; torus_1000000_binary.stl: a closed torus of 1000000
facets (radii 60 and 20, 1000 cells around its axis and 500 around its
tube), binary, its header beginning with "solid" as some writers' do."""
import os
import sys

import numpy
from stl import mesh, Mode

SIZES = {250000: (250, 500), 1000000: (500, 1000)}  # cells along X and Y


def cells(a, b, c, d):
    """Two facets for each cell of corners a, b, c, d (in turn round it), with their normals."""
    a, b, c, d = (corner.reshape(-1, 3) for corner in (a, b, c, d))
    m = mesh.Mesh(numpy.zeros(2 * len(a), dtype=mesh.Mesh.dtype))
    m.vectors[0::2] = numpy.stack([a, b, c], axis=1)
    m.vectors[1::2] = numpy.stack([a, c, d], axis=1)
    normals = numpy.cross(m.vectors[:, 1] - m.vectors[:, 0], m.vectors[:, 2] - m.vectors[:, 0])
    m.normals[:] = normals / numpy.linalg.norm(normals, axis=1)[:, None]
    return m


def wave(cells_x, cells_y):
    x = numpy.linspace(0, 200, cells_x + 1)
    y = numpy.linspace(0, 400, cells_y + 1)
    gx, gy = numpy.meshgrid(x, y, indexing='ij')
    gz = 5 * numpy.sin(gx / 10) * numpy.cos(gy / 15) + 0.02 * gx
    points = numpy.stack([gx, gy, gz], axis=-1)
    return cells(points[:-1, :-1], points[1:, :-1], points[1:, 1:], points[:-1, 1:])


TORI = {1000000: (1000, 500)}  # cells around the axis and around the tube


def torus(cells_u, cells_v, big=60.0, small=20.0):
    u = numpy.linspace(0, 2 * numpy.pi, cells_u, endpoint=False)
    v = numpy.linspace(0, 2 * numpy.pi, cells_v, endpoint=False)
    gu, gv = numpy.meshgrid(u, v, indexing='ij')
    ring = big + small * numpy.cos(gv)
    points = numpy.stack([ring * numpy.cos(gu), ring * numpy.sin(gu), small * numpy.sin(gv)], axis=-1)
    # The cells wrap round in both directions: the surface is closed.
    nu = numpy.roll(points, -1, axis=0)
    return cells(points, nu, numpy.roll(nu, -1, axis=1), numpy.roll(points, -1, axis=1))


def write(m, path, name, mode, header=None):
    # Written beside the target and renamed, so that an interrupted run
    # leaves no half file for the next one to take.
    with open(path + '.part', 'wb') as fh:
        m.save(name, fh=fh, mode=mode, update_normals=False)
    if header is not None:
        with open(path + '.part', 'r+b') as fh:
            fh.write(header.encode('ascii').ljust(80, b' ')[:80])
    os.replace(path + '.part', path)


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
            write(m, path, name, mode)
    for facets, (cells_u, cells_v) in TORI.items():
        name = 'torus_%d_binary.stl' % facets
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            m = torus(cells_u, cells_v)
            assert len(m.vectors) == facets
            write(m, path, name, Mode.BINARY, header='solid torus written by make_stl.py')


if __name__ == '__main__':
    main()
