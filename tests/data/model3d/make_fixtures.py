#!/usr/bin/python3
"""Writes the STL fixtures of the model tests with numpy-stl (Debian's
python3-stl, run by the system's python3): a box from (10, -5, 0) to
(30, 5, 40) as ASCII and as binary STL, and a small curved mesh (a quarter of
a cylinder of radius 20 about the X axis, 8 by 3 quads) as binary STL.

    tests/data/model3d/make_fixtures.py

The files are committed; the tests never run this script."""
import math
import os

import numpy
from stl import mesh, Mode

HERE = os.path.dirname(os.path.abspath(__file__))


def with_unit_normals(m):
    m.update_normals()
    lengths = numpy.linalg.norm(m.normals, axis=1)
    lengths[lengths == 0] = 1
    m.normals[:] = m.normals / lengths[:, None]
    return m


def box(low, high):
    x = (low[0], high[0])
    y = (low[1], high[1])
    z = (low[2], high[2])
    corner = lambda i, j, k: (x[i], y[j], z[k])
    # Two triangles per side, counter-clockwise seen from outside.
    quads = [
        (corner(0, 0, 0), corner(0, 1, 0), corner(1, 1, 0), corner(1, 0, 0)),  # bottom
        (corner(0, 0, 1), corner(1, 0, 1), corner(1, 1, 1), corner(0, 1, 1)),  # top
        (corner(0, 0, 0), corner(1, 0, 0), corner(1, 0, 1), corner(0, 0, 1)),  # front
        (corner(0, 1, 0), corner(0, 1, 1), corner(1, 1, 1), corner(1, 1, 0)),  # back
        (corner(0, 0, 0), corner(0, 0, 1), corner(0, 1, 1), corner(0, 1, 0)),  # left
        (corner(1, 0, 0), corner(1, 1, 0), corner(1, 1, 1), corner(1, 0, 1)),  # right
    ]
    m = mesh.Mesh(numpy.zeros(2 * len(quads), dtype=mesh.Mesh.dtype))
    for n, (a, b, c, d) in enumerate(quads):
        m.vectors[2 * n] = numpy.array([a, b, c])
        m.vectors[2 * n + 1] = numpy.array([a, c, d])
    return with_unit_normals(m)


def quarter_cylinder(radius, length, around, along):
    triangles = []
    for i in range(around):
        a0 = math.pi / 2 * i / around
        a1 = math.pi / 2 * (i + 1) / around
        for j in range(along):
            x0 = length * j / along
            x1 = length * (j + 1) / along
            p = lambda x, a: (x, radius * math.cos(a), radius * math.sin(a))
            triangles.append((p(x0, a0), p(x1, a0), p(x1, a1)))
            triangles.append((p(x0, a0), p(x1, a1), p(x0, a1)))
    m = mesh.Mesh(numpy.zeros(len(triangles), dtype=mesh.Mesh.dtype))
    for n, t in enumerate(triangles):
        m.vectors[n] = numpy.array(t)
    return with_unit_normals(m)


def save(m, name, mode):
    # Through an open file, so that the solid's name is the file's name
    # rather than its whole path.
    with open(os.path.join(HERE, name), 'wb') as fh:
        m.save(name, fh=fh, mode=mode, update_normals=False)


cube = box((10, -5, 0), (30, 5, 40))
save(cube, 'box_ascii.stl', Mode.ASCII)
save(cube, 'box_binary.stl', Mode.BINARY)
save(quarter_cylinder(20, 30, 8, 3), 'quarter_cylinder.stl', Mode.BINARY)
