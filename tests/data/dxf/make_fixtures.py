#!/usr/bin/python3
"""Writes the DXF fixtures of the reader's tests with ezdxf (python3-ezdxf).

Run it from anywhere; it writes next to itself. The files are committed: the
tests never run it. Every drawing names its entities' values plainly, so the
expectations in tests/dxf/dxf_reader_test.cpp can be checked by eye.
"""
import math
import os
import sys

try:
    import ezdxf
except ImportError:
    sys.exit("make_fixtures.py needs python3-ezdxf (Debian's /usr/bin/python3)")

HERE = os.path.dirname(os.path.abspath(__file__))
MIRRORED = {"extrusion": (0, 0, -1)}


def save(doc, name):
    doc.saveas(os.path.join(HERE, name))


def common_entities(doc):
    """What both R12 and R2000 hold, in this order."""
    doc.linetypes.add("DASHED", [0.6, 0.5, -0.1]) if "DASHED" not in doc.linetypes else None
    msp = doc.modelspace()
    msp.add_line((0, 0, 2), (10, 5, 3), dxfattribs={"layer": "Cut", "linetype": "DASHED"})
    # A point lives until the next element takes its place.
    msp.add_point((3, 4))
    msp.add_circle((5, 5), 2)
    msp.add_circle((10, 5), 1, dxfattribs=MIRRORED)
    msp.add_arc((1, 2), 3, 0, 90)
    msp.add_text("Hello", dxfattribs={"height": 2.5, "rotation": 30, "width": 0.8, "insert": (1, 1)})
    # A text that reads like a keyword of the file is a text, and the
    # drawing goes on after it.
    msp.add_text("ENDSEC", dxfattribs={"height": 1, "insert": (0, -5)})
    msp.add_text("LINE", dxfattribs={"height": 1, "insert": (0, -7)})
    msp.add_line((0, -10), (5, -10))
    return msp


def entities_r12():
    doc = ezdxf.new("R12")
    msp = common_entities(doc)
    # A closed polyline with bulges below and above 1 (and a bulge on its
    # closing segment), starting on X = 0.
    msp.add_polyline2d([(0, 0, 0.5), (10, 0, 0), (10, 10, 2), (0, 10, -1)], format="xyb", close=True)
    # An open polyline starting on X = 0: every vertex counts.
    msp.add_polyline2d([(0, 20), (10, 20), (10, 30)], format="xy")
    # R12 writes no subclass markers: a solid and the extrusion of an arc
    # are not read.
    msp.add_arc((4, 0), 2, 0, 90, dxfattribs=MIRRORED)
    msp.add_solid([(0, 0), (0, 5), (8, 5), (8, 0)])
    pin = doc.blocks.new("Pin", base_point=(0, 0))
    pin.add_circle((0, 0), 0.5)
    msp.add_blockref("Pin", (40, 40), dxfattribs={"rotation": 45})
    msp.add_attdef("TAG", (70, 0), "Default", dxfattribs={"height": 1})
    save(doc, "entities_r12.dxf")


def entities_r2000():
    doc = ezdxf.new("R2000")
    msp = common_entities(doc)
    msp.add_lwpolyline([(0, 0, 0.5), (10, 0, 0), (10, 10, 2), (0, 10, -1)], format="xyb", close=True)
    msp.add_lwpolyline([(0, 20), (10, 20), (10, 30)], format="xy")
    # Closed with the line-type generation flag set too (1 + 128).
    closed = msp.add_lwpolyline([(20, 0), (30, 0), (30, 10)], format="xy")
    closed.dxf.flags = 129
    # With subclass markers an arc seen from below is mirrored.
    msp.add_arc((4, 0), 2, 0, 90, dxfattribs=MIRRORED)
    msp.add_ellipse((0, 0), major_axis=(0, 5), ratio=0.5, start_param=0, end_param=math.pi)
    msp.add_solid([(0, 0), (0, 5), (8, 5), (8, 5)])
    msp.add_solid([(0, 0), (0, 5), (8, 5), (8, 0)])
    msp.add_spline(fit_points=None, dxfattribs={}).set_open_uniform([(0, 0), (5, 5), (10, 0)])
    msp.add_mtext("A\\PB\\PC", dxfattribs={"char_height": 2, "insert": (0, 0), "attachment_point": 1})
    msp.add_mtext("D\\PE", dxfattribs={"char_height": 2, "insert": (50, 0), "attachment_point": 7})
    msp.add_mtext("Up", dxfattribs={"char_height": 1, "insert": (60, 0), "text_direction": (0, 1, 0)})
    hatch = msp.add_hatch()
    hatch.paths.add_polyline_path([(0, 0), (1, 0), (1, 1)], is_closed=True)
    hatch.paths.add_edge_path().add_line((2, 2), (3, 3))
    msp.add_attdef("TAG", (70, 0), "Default", dxfattribs={"height": 1})
    save(doc, "entities_r2000.dxf")


def blocks_r2000():
    doc = ezdxf.new("R2000", setup=True)
    bolt = doc.blocks.new("Bolt", base_point=(1, 2))
    bolt.add_circle((1, 2), 1)
    bolt.add_line((0, 2), (2, 2))
    msp = doc.modelspace()
    msp.add_blockref("Bolt", (50, 50), dxfattribs={"xscale": -2, "yscale": 3, "rotation": 30})
    msp.add_blockref("BOLT", (60, 60))
    dim = msp.add_diameter_dim(center=(100, 0), radius=10, angle=0, dimstyle="EZ_RADIUS")
    # The measured diameter, which CAD programs write and the reader's
    # dimension circle needs.
    dim.dimension.dxf.actual_measurement = 20
    dim.render()
    save(doc, "blocks_r2000.dxf")


def blocks_layers_r2000():
    doc = ezdxf.new("R2000")
    doc.layers.add("Frozen").freeze()
    doc.layers.add("Off").off()
    doc.layers.add("Locked").lock()
    part = doc.blocks.new("Part", base_point=(5, 0))
    part.add_line((5, 0), (15, 0))
    part.add_arc((5, 0), 3, 0, 90)
    part.add_text("T", dxfattribs={"height": 1, "insert": (5, 0)})
    part.add_line((5, 1), (6, 1), dxfattribs={"layer": "Frozen"})
    inner = doc.blocks.new("Inner")
    inner.add_circle((0, 0), 1)
    outer = doc.blocks.new("Outer")
    outer.add_blockref("Inner", (10, 0), dxfattribs={"rotation": 90})
    msp = doc.modelspace()
    msp.add_line((0, 0), (1, 0), dxfattribs={"layer": "Frozen"})
    msp.add_line((0, 1), (1, 1), dxfattribs={"layer": "Off"})
    msp.add_line((0, 2), (1, 2), dxfattribs={"layer": "Locked"})
    msp.add_blockref("Part", (100, 100), dxfattribs={"rotation": 90, "xscale": 2, "yscale": 2})
    msp.add_blockref("Part", (100, 200), dxfattribs={"xscale": -1, "yscale": 1})
    msp.add_blockref("Part", (100, 300), dxfattribs={"xscale": -2, "yscale": 2})
    msp.add_blockref("Outer", (0, 50))
    save(doc, "blocks_layers_r2000.dxf")


def cyrillic():
    for version, name, encoding in (("R2000", "cyrillic_1251.dxf", "cp1251"), ("R2007", "cyrillic_utf8.dxf", None)):
        doc = ezdxf.new(version)
        if encoding:
            doc.encoding = encoding
        doc.layers.add("Контур")
        msp = doc.modelspace()
        msp.add_text("Деталь №1", dxfattribs={"height": 2, "insert": (0, 0), "layer": "Контур"})
        msp.add_line((0, 0), (1, 0), dxfattribs={"layer": "Контур"})
        save(doc, name)


def part_far_r2000():
    """A part far from the origin as a CAD program draws it: an outline, a
    hole, an ellipse, texts of several alignments, a turned text, MTEXT with
    a box width and a linear dimension whose arrows are blocks defined after
    the dimension's own block."""
    doc = ezdxf.new("R2000", setup=True)
    msp = doc.modelspace()
    ox, oy = 5000, 3000
    msp.add_lwpolyline([(ox, oy), (ox + 100, oy), (ox + 100, oy + 60), (ox, oy + 60)], close=True)
    msp.add_circle((ox + 30, oy + 30), 10)
    msp.add_ellipse((ox + 70, oy + 30), major_axis=(15, 5), ratio=0.4)
    msp.add_text("PART 12", dxfattribs={"height": 5, "insert": (ox + 5, oy + 65)})
    msp.add_text("Turned", dxfattribs={"height": 3, "rotation": 30, "insert": (ox + 60, oy + 5)})
    msp.add_mtext("Material: steel\\Pthick 10", dxfattribs={"char_height": 4, "insert": (ox + 5, oy - 5),
                                                            "width": 80, "attachment_point": 1})
    msp.add_mtext("Centre", dxfattribs={"char_height": 3, "insert": (ox + 50, oy + 45), "width": 40,
                                        "attachment_point": 5})
    dim = msp.add_linear_dim(base=(ox + 50, oy - 20), p1=(ox, oy), p2=(ox + 100, oy), dimstyle="EZDXF",
                             override={"dimtxt": 3.5})
    dim.render()
    save(doc, "part_far_r2000.dxf")


def plate_holes_r2000():
    """A plate as a CAD program draws it for milling: a 120 x 80 outline with
    rounded corners on its own layer, four holes of diameter 8 near the
    corners, a bore of diameter 30 in the middle and a title text. The road
    from the drawing to the NC programs chains the outline and the bore and
    groups the four holes."""
    doc = ezdxf.new("R2000")
    doc.layers.add("Outline", color=7)
    doc.layers.add("Holes", color=1)
    doc.layers.add("Text", color=3)
    msp = doc.modelspace()
    corner = math.tan(math.radians(90) / 4)  # the bulge of a quarter circle
    msp.add_lwpolyline([(5, 0, 0), (115, 0, corner), (120, 5, 0), (120, 75, corner), (115, 80, 0),
                        (5, 80, corner), (0, 75, 0), (0, 5, corner)], format="xyb", close=True,
                       dxfattribs={"layer": "Outline"})
    for x, y in ((10, 10), (110, 10), (110, 70), (10, 70)):
        msp.add_circle((x, y), 4, dxfattribs={"layer": "Holes"})
    msp.add_circle((60, 40), 15, dxfattribs={"layer": "Holes"})
    msp.add_text("PLATE 120x80", dxfattribs={"height": 3.5, "insert": (0, 85), "layer": "Text"})
    save(doc, "plate_holes_r2000.dxf")


def minsert_r2000():
    """Multiple references (MINSERT) as a CAD program writes them: a plain
    grid, a turned and scaled one whose spacings do not scale, one whose
    column spacing is 0 (its columns stand on one another) and a grid inside
    a block placed turned."""
    doc = ezdxf.new("R2000")
    hole = doc.blocks.new("Hole")
    hole.add_circle((0, 0), 2)
    hole.add_line((0, 0), (3, 0))
    msp = doc.modelspace()
    msp.add_blockref("Hole", (100, 50)).grid(size=(2, 3), spacing=(20, 10))
    msp.add_blockref("Hole", (200, 50), dxfattribs={"rotation": 30, "xscale": 2, "yscale": 2}).grid(
        size=(2, 2), spacing=(25, 15))
    msp.add_blockref("Hole", (300, 50)).grid(size=(2, 3), spacing=(5, 0))
    row = doc.blocks.new("Row")
    row.add_blockref("Hole", (0, 0)).grid(size=(1, 2), spacing=(0, 8))
    msp.add_blockref("Row", (0, 200), dxfattribs={"rotation": 90})
    save(doc, "minsert_r2000.dxf")


def table_r2000():
    """A table (ACAD_TABLE): its anonymous block holds the cells about the
    table's insertion point, which only the table names."""
    from ezdxf.entities.acad_table import AcadTableBlockContent
    from ezdxf.lldxf.extendedtags import ExtendedTags

    doc = ezdxf.new("R2000")
    cells = doc.blocks.new_anonymous_block(type_char="T")
    for y in (0, -5, -10):
        cells.add_line((0, y), (40, y))
    for x in (0, 20, 40):
        cells.add_line((x, 0), (x, -10))
    cells.add_mtext("M6", dxfattribs={"char_height": 2, "insert": (1, -1)})
    msp = doc.modelspace()
    pairs = ["0", "ACAD_TABLE", "5", doc.entitydb.next_handle(), "330", msp.layout_key, "100", "AcDbEntity",
             "8", "0", "100", "AcDbBlockReference", "2", cells.name, "10", "200.0", "20", "100.0", "30", "0.0",
             "100", "AcDbTable", "280", "0", "11", "1.0", "21", "0.0", "31", "0.0", "91", "2", "92", "2"]
    table = AcadTableBlockContent.load(ExtendedTags.from_text("\n".join(pairs) + "\n"), doc)
    doc.entitydb.add(table)
    msp.add_entity(table)
    save(doc, "table_r2000.dxf")


def polyface(version, name):
    """Polyface meshes: a flat plate of two quads and a triangle, the edge
    between the first quad and the triangle hidden in both, and a box
    standing off the origin, whose faces share their edges."""
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    plate = msp.add_polyface()
    plate.append_faces([[(10, 10), (30, 10), (30, 20), (10, 20)],
                        [(30, 10), (40, 10), (40, 20), (30, 20)],
                        [(10, 20), (30, 20), (20, 30)]])
    plate.optimize()
    # The edge from the first quad's third point, and from the triangle's
    # first point, is the same edge, hidden.
    first, _, triangle = [v for v in plate.vertices if v.is_face_record]
    first.dxf.vtx2 = -abs(first.dxf.vtx2)
    triangle.dxf.vtx0 = -abs(triangle.dxf.vtx0)
    box = msp.add_polyface()
    x, y, z = 50, 50, 0
    p = [(x, y, z), (x + 10, y, z), (x + 10, y + 6, z), (x, y + 6, z),
         (x, y, z + 4), (x + 10, y, z + 4), (x + 10, y + 6, z + 4), (x, y + 6, z + 4)]
    box.append_faces([[p[0], p[1], p[2], p[3]], [p[4], p[5], p[6], p[7]], [p[0], p[1], p[5], p[4]],
                      [p[1], p[2], p[6], p[5]], [p[2], p[3], p[7], p[6]], [p[3], p[0], p[4], p[7]]])
    box.optimize()
    save(doc, name)


def polyface_r12():
    polyface("R12", "polyface_r12.dxf")


def polyface_r2000():
    polyface("R2000", "polyface_r2000.dxf")


def polymesh(version, name):
    """Polygon meshes: an open 3 x 4 grid lying flat, and a 2 x 4 ring closed
    round its N direction, its second row standing above the first and set
    in, as the wall of a hopper seen from above."""
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    grid = msp.add_polymesh(size=(3, 4))
    for m in range(3):
        for n in range(4):
            grid.set_mesh_vertex((m, n), (100 + 10 * n, 5 * m + (2 if n == 3 else 0), 0))
    ring = msp.add_polymesh(size=(2, 4))
    corners = [(0, 0), (20, 0), (20, 20), (0, 20)]
    for n, (x, y) in enumerate(corners):
        ring.set_mesh_vertex((0, n), (x, y, 0))
        ring.set_mesh_vertex((1, n), (5 + x / 2, 5 + y / 2, 8))
    ring.close(m_close=False, n_close=True)
    save(doc, name)


def polymesh_r12():
    polymesh("R12", "polymesh_r12.dxf")


def polymesh_r2000():
    polymesh("R2000", "polymesh_r2000.dxf")


def texts_semicolon_r2000():
    """Texts that hold a ";" of their own, beside MTEXT codes that end in
    one."""
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_text("M6;M8", dxfattribs={"height": 2, "insert": (0, 0)})
    msp.add_text("10;20", dxfattribs={"height": 2, "insert": (0, 10)})
    msp.add_mtext("M6;M8", dxfattribs={"char_height": 2, "insert": (0, 20)})
    msp.add_mtext("{\\C1;M6};M8", dxfattribs={"char_height": 2, "insert": (0, 30)})
    msp.add_mtext("\\fArial|b0|i0;10;20", dxfattribs={"char_height": 2, "insert": (0, 40)})
    save(doc, "texts_semicolon_r2000.dxf")


def tilted_r2000():
    """A drawing whose every entity lies in a tilted plane."""
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    tilted = {"extrusion": (0, 0.6, 0.8)}
    msp.add_circle((5, 5), 2, dxfattribs=tilted)
    msp.add_arc((0, 0), 3, 0, 90, dxfattribs=tilted)
    msp.add_lwpolyline([(0, 0), (10, 0), (10, 10)], dxfattribs={"extrusion": (0.6, 0, 0.8)})
    save(doc, "tilted_r2000.dxf")


if __name__ == "__main__":
    # Named drawings only, or all of them.
    for name in sys.argv[1:] or ["entities_r12", "entities_r2000", "blocks_r2000", "blocks_layers_r2000",
                                 "cyrillic", "part_far_r2000", "plate_holes_r2000", "minsert_r2000",
                                 "table_r2000", "polyface_r12", "polyface_r2000", "polymesh_r12", "polymesh_r2000",
                                 "texts_semicolon_r2000",
                                 "tilted_r2000"]:
        globals()[name]()
