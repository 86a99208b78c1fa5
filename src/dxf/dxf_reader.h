#pragma once
// The DXF reader's working state and its procedures, shared by the scan
// (dxf_reader.cpp: pairs, sections, records) and the entity rules
// (dxf_entities.cpp: completion, polyline chains, texts).
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/novalue.h"
#include "core/tolerances.h"
#include "dxf/dxf_form.h"
#include "dxf/dxf_pairs.h"

namespace dxf {

// The entity keywords and subclass markers the reader acts on: the entity
// name of the working state.
enum class Entity : std::uint8_t {
  None,
  Ansi31,
  Arc,
  Attdef,
  Circle,
  Ellipse,
  Leader,
  Line,
  Point,
  Polyline,
  Solid,
  Spline,
  Text,
  AcDbArc,
  AcDbCircle,
  AcDbDiametricDimension,
  AcDb2dLine,
  AcDb2dPolyline,
  AcDb3dLine,
  AcDb3dPolyline,
  AcDbEllipse,
  AcDbFcf,
  AcDbHatch,
  AcDbLeader,
  AcDbLine,
  AcDbMText,
  AcDbOle2Frame,
  AcDbPoint,
  AcDbPolyline,
  AcDbSpline,
  AcDbText,
  AcDbTrace,
  AcDbViewport,
  AcDbXline,
  // Not a keyword: the marker a DIMENSION record may name.
  AcDbOrdinateDimension,
};

// The entity of an upper-cased code 0 or code 100 value; None when it is no
// keyword.
Entity KeywordOf(std::string_view upper);
// A value the store may hold: finite and below 1e15 in magnitude.
inline bool Storable(double v) { return std::fabs(v) < tolerance::kLargestCoordinate; }

// Text bytes in a drawing's code page: 1251, 1252, else the interface
// language's.
std::string DecodeInCodePage(std::string_view bytes, std::int32_t codePage);
// A layer or block name as the reader stores it: trimmed, decoded (as
// UTF-8 when the drawing's bytes are, else in its code page), ASCII upper
// case.
std::string UpperLayerName(std::string_view value, bool utf8, std::int32_t codePage);

// The line-type class of an upper-cased line-type name; 0 for names not known.
std::uint8_t LineTypeClassOf(std::string_view upper);

// One read of one file into a TFormaDxf.
class DxfReader {
public:
  explicit DxfReader(TFormaDxf& form) : form_(form) {}

  // How a scan ended: at the end of the file or of the ENTITIES section (a
  // broken pair included), by the operator hiding the progress bar, or at a
  // full store.
  enum class End { Finished, Cancelled, StoreFull };
  // A read of form.FileLines, which holds `lines` lines: a fresh working
  // state, the progress bar, the scan, then the hidden layers and the
  // block references.
  End Run(std::int64_t lines);

  // The group codes that have a value slot.
  static constexpr std::array<int, 30> kSlotCodes = {10, 11, 12, 13, 15, 17, 20, 21, 22, 23, 25, 27, 30, 31, 32,
                                                     33, 40, 41, 42, 45, 50, 51, 62, 70, 71, 72, 73, 210, 220, 230};
  // The slot of a code; -1 for a code without one.
  static int SlotIndex(int code) {
    return code >= 0 && code < static_cast<int>(kSlotOf.size()) ? kSlotOf[static_cast<std::size_t>(code)] : -1;
  }
  double& Slot(int code) { return slots_[static_cast<std::size_t>(SlotIndex(code))]; }
  bool Given(int code) const { return slots_[static_cast<std::size_t>(SlotIndex(code))] != NoValue; }
  void Clear(std::initializer_list<int> codes) {
    for (int c : codes) Slot(c) = NoValue;
  }

  // Values below 1e-4 in magnitude are exactly 0.
  static double ZeroSmallValue(double v) { return v > -1e-4 && v < 1e-4 ? 0.0 : v; }

  void ResetEntityState();
  // Gives the element just appended the reader's line type, block, layer
  // and viewport count.
  void FinishDxfElement();
  // Turns the current element, a line, into the arc of bulge b.
  void BulgeToArc(double b);
  // Splits the text just appended at its paragraph breaks.
  void SplitMultilineText();

private:
  // The scan and its records (dxf_reader.cpp).
  End Scan(std::int64_t lines);
  void HeaderPair(const Pair& p, PairReader& pairs);
  void CodeZero(const Pair& p, PairReader& pairs);
  void EntityPair(const Pair& p, PairReader& pairs);
  void Keyword(Entity e);
  void EntityStarts();
  void EnterSection(PairReader& pairs);
  void BlockHeader(PairReader& pairs);
  void InsertRecord(PairReader& pairs);
  void DimensionRecord(PairReader& pairs);
  void LookAtReference(PairReader pairs);
  void AddPendingReference();
  bool Number(const Pair& p, double& v);
  void Skip(std::int64_t line);
  std::string DecodeText(std::string_view bytes);
  std::string UpperName(std::string_view value);

  // The entity rules (dxf_entities.cpp).
  void Complete(int code, int nextCode);
  bool LineCompletion();
  void PointCompletion();
  void CircleCompletion();
  void ArcCompletion();
  void EllipseCompletion();
  void SolidCompletion();
  void ViewportCompletion();
  void TextCompletion();
  void ChainStep();
  void CloseChain();
  void DiametricCircle();
  // A mesh: told by its header's flags, its VERTEX records gathered, then
  // the edges of its faces added (dxf_entities.cpp).
  void StartMesh();
  void GridFaces();
  void MeshPair(const Pair& p);
  void EndMeshRecord();
  void EndPolyface();
  // At the end of an entity: what it added is placed as its extrusion
  // direction says (dxf_entities.cpp).
  void ApplyExtrusion();
  // Appends a line or arc with these values and finishes it. An element
  // whose values are not all storable is left out and counted. False when
  // the store is full.
  bool AddElement(double type, const std::array<double, 5>& geometry, double ratio = 0, double angle = 0);
  bool AddLine(double x1, double y1, double x2, double y2, double z) {
    return AddElement(1, {x1, y1, x2, y2, z});
  }

  static constexpr std::array<std::int8_t, 231> kSlotOf = [] {
    std::array<std::int8_t, 231> a{};
    a.fill(-1);
    for (std::size_t i = 0; i < kSlotCodes.size(); ++i) a[static_cast<std::size_t>(kSlotCodes[i])] = static_cast<std::int8_t>(i);
    return a;
  }();

  TFormaDxf& form_;
  std::array<double, kSlotCodes.size()> slots_{};
  DxfName block_;  // current block; empty at drawing level
  DxfName layer_;  // current layer, upper case
  // The code 8 value the current layer was read from: most entities of a
  // drawing name the layer of the one before.
  std::string layerValue_;
  DxfName layerOfValue_;
  std::uint8_t lineType_ = 0;
  Entity entity_ = Entity::None;
  bool entitySeen_ = false;
  bool sectionsStarted_ = false;
  bool inEntities_ = false;
  bool finished_ = false;
  bool storeFull_ = false;
  // The store that refused an entry was the texts', not the elements'.
  bool textsFull_ = false;
  // The line of the name of the first BLOCKS or ENTITIES section: the layer
  // table stands above it.
  std::int64_t sectionsLine_ = 0;
  bool added_ = false;     // whether the last AddElement stored its element
  // Within an entity whose parts are not read (an attribute of a block
  // reference): its subclass markers start nothing.
  bool ignored_ = false;
  std::int64_t line_ = 0;  // the line of the pair under work
  std::string collected_;  // the text's bytes as read
  std::string headerVariable_;

  // The polyline chain.
  double firstX_ = NoValue, firstY_ = NoValue, previousX_ = NoValue, previousY_ = NoValue;
  // Within an old-style polyline: before its first VERTEX (its header
  // point is no vertex), and within its VERTEX and SEQEND entities (whose
  // layer, line type and flags are the polyline's).
  bool inPolylineHeader_ = false;
  bool inVertex_ = false;
  // How the entity's coordinates relate to the drawing's: as they stand,
  // in its own plane (mirrored in X when seen from below), or an ellipse
  // (whose parameters run the other way round when seen from below).
  enum class Plane : std::uint8_t { World, Own, Ellipse };
  Plane plane_ = Plane::World;
  bool extrusionUnreadable_ = false;
  bool polyline_ = false;  // the entity is an old-style POLYLINE
  // A polyline whose header flags it a polyface mesh (64) or a polygon
  // mesh (16): its VERTEX
  // records are its points and its faces, no chain. Each face names three
  // or four points by number, counted from 1; a negative number hides the
  // edge that starts at that point.
  struct Polyface {
    std::vector<std::array<double, 2>> Points;
    std::vector<std::array<std::int32_t, 4>> Faces;
    // The record being read: a point (flags 128 + 64) or a face (128).
    bool InRecord = false;
    double X = 0, Y = 0;
    std::int32_t Flags = 0;
    std::array<std::int32_t, 4> Corners{};
    // A polygon mesh (header flag 16) lists M × N points row by row and no
    // faces: each point with its neighbours in M and N makes a quadrilateral,
    // round to the first row or column where the mesh is closed that way.
    bool Grid = false;
    std::int32_t M = 0, N = 0;
    bool ClosedM = false, ClosedN = false;
  };
  bool polyface_ = false;
  Polyface mesh_;
  // The first element and text the entity may have added, and its line.
  std::int32_t entityElement_ = 1, entityText_ = 1;
  std::int64_t entityLine_ = 0;
  // The element that this entity's circle part made, which its arc angles
  // belong to.
  std::int32_t circleOfEntity_ = 0;

  std::string pendingName_;
  std::int64_t pendingLine_ = 0;  // the line of the pending reference's marker
  double pendingX_ = NoValue, pendingY_ = NoValue;

  // How texts are decoded, settled at the first text that is not ASCII.
  enum class Decoding { Unknown, Utf8, CodePage };
  Decoding decoding_ = Decoding::Unknown;
};

}  // namespace dxf
