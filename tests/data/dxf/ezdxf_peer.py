#!/usr/bin/python3
"""Writes ezdxf_peer.txt: what ezdxf (python3-ezdxf) draws of the fixtures
that hold entities as CAD programs write them, for the reader's tests to be
held against (tests/dxf/dxf_cad_drawings_test.cpp).

Each line is a fixture's name and one thing drawn, in the plane of the
drawing (Z left out), three decimals:
  line X1 Y1 X2 Y2     the two ends in ascending order
  arc CX CY R A1 A2    counter-clockwise, angles in degrees
  circle CX CY R
  text 'CONTENT' X Y   the text without its formatting codes
  tilted               an entity whose extrusion leaves the drawing's plane
Block references are exploded, multiple references (MINSERT) copy by copy;
a table (ACAD_TABLE) is its block placed at its insertion point; a polyface
or polygon mesh is the visible edges of its faces, each once. Run it from anywhere
after make_fixtures.py; the tests never run it.
"""
import math
import os
import sys

try:
    import ezdxf
except ImportError:
    sys.exit("ezdxf_peer.py needs python3-ezdxf (Debian's /usr/bin/python3)")

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = ["minsert_r2000.dxf", "table_r2000.dxf", "polyface_r12.dxf", "polyface_r2000.dxf",
            "polymesh_r12.dxf", "polymesh_r2000.dxf",
            "texts_semicolon_r2000.dxf", "tilted_r2000.dxf"]


def num(v):
    text = f"{v:.3f}"
    return "0.000" if text == "-0.000" else text


def line(a, b):
    ends = sorted([(num(a[0]), num(a[1])), (num(b[0]), num(b[1]))], key=lambda p: (float(p[0]), float(p[1])))
    if ends[0] == ends[1]:
        return None  # an edge seen end on
    return f"line {ends[0][0]} {ends[0][1]} {ends[1][0]} {ends[1][1]}"


def tilted(e):
    x, y, z = e.dxf.get("extrusion", (0, 0, 1))
    return abs(x) > 1e-9 or abs(y) > 1e-9


def face_edges(face):
    """The visible edges of a 3DFACE in 3D, as pairs of points."""
    corners = [face.dxf.vtx0, face.dxf.vtx1, face.dxf.vtx2, face.dxf.vtx3]
    for k in range(4):
        a, b = corners[k], corners[(k + 1) % 4]
        if not face.is_invisible_edge(k) and a != b:
            yield tuple(sorted([tuple(a), tuple(b)]))


def drawn(e, out):
    kind = e.dxftype()
    if kind == "INSERT":
        for insert in (e.multi_insert() if e.mcount > 1 else [e]):
            for v in insert.virtual_entities():
                drawn(v, out)
    elif kind == "ACAD_TABLE":
        for v in e.__virtual_entities__():
            drawn(v, out)
    elif kind == "POLYLINE" and (e.is_poly_face_mesh or e.is_polygon_mesh):
        edges = []
        for face in e.virtual_entities():
            edges.extend(edge for edge in face_edges(face) if edge not in edges)
        out.extend(x for x in (line(a, b) for a, b in edges) if x)
    elif kind in ("CIRCLE", "ARC", "LWPOLYLINE") and tilted(e):
        out.append("tilted")
    elif kind in ("LWPOLYLINE", "POLYLINE"):
        for v in e.virtual_entities():
            drawn(v, out)
    elif kind == "LINE":
        out.append(line(e.dxf.start, e.dxf.end))
    elif kind == "CIRCLE":
        c = e.dxf.center
        out.append(f"circle {num(c.x)} {num(c.y)} {num(e.dxf.radius)}")
    elif kind == "ARC":
        c = e.dxf.center
        out.append(f"arc {num(c.x)} {num(c.y)} {num(e.dxf.radius)} {num(e.dxf.start_angle % 360)} "
                   f"{num(e.dxf.end_angle % 360)}")
    elif kind == "TEXT":
        p = e.dxf.insert
        out.append(f"text '{e.plain_text()}' {num(p.x)} {num(p.y)}")
    elif kind == "MTEXT":
        p = e.dxf.insert
        out.append(f"text '{e.plain_text()}' {num(p.x)} {num(p.y)}")
    else:
        sys.exit(f"ezdxf_peer.py does not record {kind}")


def main():
    lines = ["# fixture and what ezdxf draws of it (ezdxf_peer.py)"]
    for name in FIXTURES:
        out = []
        for e in ezdxf.readfile(os.path.join(HERE, name)).modelspace():
            drawn(e, out)
        lines.extend(f"{name} {x}" for x in sorted(out))
    with open(os.path.join(HERE, "ezdxf_peer.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
