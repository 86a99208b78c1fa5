#!/usr/bin/python3
"""Writes the drawings of the DXF reading benchmark into a folder.

  make_dxf.py FOLDER

Writes, when missing, lines_1m.dxf (1,000,001 LINE entities), plan_r2000.dxf and plan_r12.dxf (about 1,000,000
entities each) and their quarters plan_r2000_quarter.dxf and
plan_r12_quarter.dxf, and blocks.dxf with its quarter blocks_quarter.dxf. A plan holds 650,000 LINE, 150,000 ARC, 150,000 CIRCLE,
10,000 closed polylines of four vertices with bulges and 40,000 texts: every
entity fits the reader's store (1,000,000 elements, 100,000 texts). R12 holds
no LWPOLYLINE and no MTEXT, so its polylines are POLYLINE/VERTEX and all its
texts TEXT. Exits with status 3 when ezdxf cannot be imported.
"""
import io
import os
import random
import sys

try:
    import ezdxf
except ImportError:
    sys.exit(3)

COUNTS = {"line": 650_000, "arc": 150_000, "circle": 150_000, "polyline": 10_000, "text": 40_000}


def write(path, version, scale):
    random.seed(69)
    doc = ezdxf.new(version)
    for name in ("CUT", "HOLES", "TEXT"):
        doc.layers.add(name)
    msp = doc.modelspace()
    n = {k: int(v * scale) for k, v in COUNTS.items()}

    def xy():
        return (round(random.uniform(0, 5000), 3), round(random.uniform(0, 3000), 3))

    for _ in range(n["line"]):
        msp.add_line(xy(), xy(), dxfattribs={"layer": "CUT"})
    for _ in range(n["arc"]):
        msp.add_arc(xy(), round(random.uniform(1, 50), 3), random.randrange(360), random.randrange(360),
                    dxfattribs={"layer": "CUT"})
    for _ in range(n["circle"]):
        msp.add_circle(xy(), round(random.uniform(1, 20), 3), dxfattribs={"layer": "HOLES"})
    for _ in range(n["polyline"]):
        x, y = xy()
        points = [(x, y, 0.25), (x + 20, y, 0), (x + 20, y + 10, -0.5), (x, y + 10, 0)]
        if version == "R12":
            msp.add_polyline2d(points, format="xyb", close=True, dxfattribs={"layer": "CUT"})
        else:
            msp.add_lwpolyline(points, format="xyb", close=True, dxfattribs={"layer": "CUT"})
    for i in range(n["text"]):
        if version == "R12" or i % 2 == 0:
            msp.add_text(f"Pos {i}", dxfattribs={"height": 2.5, "insert": xy(), "layer": "TEXT"})
        else:
            msp.add_mtext(f"Hole {i}", dxfattribs={"char_height": 2.5, "insert": xy(), "layer": "TEXT"})
    doc.saveas(path)


def write_blocks(path, scale):
    """A 100-entity block (60 lines, 30 arcs, 10 texts) holding a small nested
    block, placed 5,000 times (some mirrored, turned and scaled), and 40,000
    MTEXT with formatting codes."""
    random.seed(70)
    doc = ezdxf.new("R2000")
    bolt = doc.blocks.new("BOLT", base_point=(0, 0))
    bolt.add_circle((0, 0), 1)
    part = doc.blocks.new("PART", base_point=(10, 5))
    for i in range(60):
        part.add_line((i, 0), (i + 0.5, 10 + i % 7))
    for i in range(29):
        part.add_arc((i * 2, 20), 1 + i % 5, i * 10, 180 + i * 5)
    part.add_blockref("BOLT", (5, 5))
    for i in range(10):
        part.add_text(f"T{i}", dxfattribs={"height": 1.5, "insert": (i * 6, -3)})
    msp = doc.modelspace()
    for i in range(int(5000 * scale)):
        attribs = {"rotation": (i * 37) % 360 if i % 3 == 0 else 0}
        if i % 4 == 1:
            attribs["xscale"], attribs["yscale"] = -1, 1
        elif i % 4 == 2:
            attribs["xscale"] = attribs["yscale"] = 2.5
        msp.add_blockref("PART", (random.uniform(0, 50000), random.uniform(0, 30000)), dxfattribs=attribs)
    for i in range(int(40000 * scale)):
        msp.add_mtext(f"{{\\C1;\\H2.5x;Hole {i} %%c{i % 50}\\S1^2;}} \\U+00B10.1 \\fArial|b1;mm\\P",
                      dxfattribs={"char_height": 2.5, "insert": (random.uniform(0, 50000), -10)})
    doc.saveas(path)


def write_lines(path, count):
    """count LINE entities and nothing else, as ezdxf writes an R12 drawing:
    the drawing of the reader's memory measurement (1,000,001 lines: one more
    than the element store takes)."""
    random.seed(71)
    doc = ezdxf.new("R12")
    doc.modelspace().add_line((0, 0), (1, 1))
    stream = io.StringIO()
    doc.write(stream)
    text = stream.getvalue()
    head, tail = text.split("ENTITIES\n", 1)
    tail = tail[tail.index("  0\nENDSEC"):]
    with open(path, "w", newline="\n") as f:
        f.write(head + "ENTITIES\n")
        for i in range(count):
            x1, y1 = round(random.uniform(0, 5000), 3), round(random.uniform(0, 3000), 3)
            x2, y2 = round(random.uniform(0, 5000), 3), round(random.uniform(0, 3000), 3)
            f.write(f"  0\nLINE\n  5\n{i + 0x100:X}\n  8\n0\n 10\n{x1}\n 20\n{y1}\n 30\n0.0\n"
                    f" 11\n{x2}\n 21\n{y2}\n 31\n0.0\n")
        f.write(tail)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "lines_1m.dxf")
    if not os.path.exists(path):
        write_lines(path + ".part", 1_000_001)
        os.replace(path + ".part", path)
    for version in ("R2000", "R12"):
        for suffix, scale in (("", 1.0), ("_quarter", 0.25)):
            path = os.path.join(folder, f"plan_{version.lower()}{suffix}.dxf")
            if not os.path.exists(path):
                write(path + ".part", version, scale)
                os.replace(path + ".part", path)
    for suffix, scale in (("", 1.0), ("_quarter", 0.25)):
        path = os.path.join(folder, f"blocks{suffix}.dxf")
        if not os.path.exists(path):
            write_blocks(path + ".part", scale)
            os.replace(path + ".part", path)


if __name__ == "__main__":
    main()
