/*
 * Fuzz target for the geometry kernel: a switch on the first byte picks a group of kernel calls,
 * and an Arguments reader turns the remaining bytes into their points, radii, angles and elements.
 * Every returned number passes through a Value overload, which breaks through fuzz::Check when the
 * number is not storable. Some calls are made only to run, with their results thrown away, so that
 * a crash or hang inside them still shows to the fuzzer and sanitizers.
 */
#pragma once
// The kernel's functions on arguments within 1e6. The first byte chooses
// the function; each argument takes one byte, which gives a small whole or
// half number (so that coincident, parallel and touching cases come often),
// or 8 more bytes read as a double and folded into ±1e6. Invariants: no
// result of any function is non-finite or lies at 1e15 or beyond (the
// plane's coefficients, products of three coordinates, only finite), and an
// arc whose angles are equal holds no point but its end.
#include <cstring>
#include <optional>

#include "checks.h"
#include "core/geometry_kernel.h"

namespace {

using kernel::Point;
using kernel::Point3;

class Arguments {
public:
  Arguments(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  // Reads one argument from the next byte. Past the end of the input every argument is 0, so a
  // short input still makes complete calls.
  double Next() {
    if (at_ >= size_) return 0;
    const std::uint8_t b = data_[at_++];
    // Bytes 0 to 95 give the whole numbers -48 to 47; for example, byte 50 gives 2.
    if (b < 96) return static_cast<double>(b) - 48;
    // Bytes 96 to 191 give halves from -24 to 23.5; for example, byte 145 gives 0.5 and byte 100
    // gives -22.
    if (b < 192) return (static_cast<double>(b) - 144) / 2;
    double v = 0;
    // With fewer than 8 bytes left the value stays 0, yet the position still moves past the end,
    // so every later argument is 0 too.
    if (at_ + 8 <= size_) std::memcpy(&v, data_ + at_, 8);
    at_ += 8;
    if (!std::isfinite(v)) return 0;
    // fmod keeps the sign and leaves a magnitude below 1e6; for example, 2.5e6 becomes 5e5.
    return std::fabs(v) <= 1e6 ? v : std::fmod(v, 1e6);
  }
  // Coordinates are taken in order, one argument each, because a braced list evaluates left to
  // right.
  Point P() { return {Next(), Next()}; }
  Point3 P3() { return {Next(), Next(), Next()}; }
  ElementGeometry E() {
    // The sign of the first argument picks the kind: zero or positive makes a line and negative
    // makes an arc. The five geometry values follow in order.
    const double type = Next() >= 0 ? kLineType : kArcType;
    return {type, Next(), Next(), Next(), Next(), Next()};
  }

private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Checks one result against the storable bound. The overloads below split points and elements into
// their coordinates.
void Value(double v) { fuzz::Check(fuzz::Storable(v), "kernel result not storable"); }
void Value(Point p) { Value(p.x), Value(p.y); }
void Value(Point3 p) { Value(p.x), Value(p.y), Value(p.z); }
void Value(const ElementGeometry& e) { Value(e.V1), Value(e.V2), Value(e.V3), Value(e.V4), Value(e.V5); }
// An empty optional means the function gave no result, and it is not checked.
template <class T>
void Value(const std::optional<T>& v) {
  if (v) Value(*v);
}

}  // namespace

namespace fuzz {

// One input; -1 when the input is out of the target's range.
inline int Kernel(const std::uint8_t* data, std::size_t size) {
  // An empty input has no selector byte, so it is left out. Inputs over 512 bytes are left out as
  // well.
  if (size < 1 || size > 512) return -1;
  // The selector byte is skipped, so arguments start at the second byte.
  Arguments a(data + 1, size - 1);
  // Only selectors 0 to 12 make calls; 13, 14 and 15 reach the default and do nothing.
  switch (data[0] % 16) {
    case 0:
      if (const auto r = kernel::IntersectOffsetLines(a.P(), a.Next(), a.P(), a.Next(), a.Next()))
        Value(r->centre), Value(r->foot1), Value(r->foot2);
      break;
    case 1:
      if (const auto r = kernel::IntersectLineCircle(a.P(), a.Next(), a.Next(), a.P(), a.Next(), a.Next()))
        Value(r->first), Value(r->second);
      break;
    case 2:
      if (const auto r = kernel::IntersectCircles(a.P(), a.Next(), a.P(), a.Next(), a.Next(), a.Next()))
        Value(r->cross), Value(r->crossAngle1), Value(r->crossAngle2), Value(r->centreAngle1),
            Value(r->centreAngle2), Value(r->distance2);
      break;
    case 3:
      if (const auto r = kernel::TangentOfTwoCircles(a.P(), a.Next(), a.P(), a.Next()))
        Value(r->touch1), Value(r->touch2), Value(r->angle), Value(r->length), Value(r->touchAngle1),
            Value(r->touchAngle2);
      break;
    case 4: {
      const auto r = kernel::IntersectElements(a.E(), a.E());
      if (r.found) Value(r.first), Value(r.second);
      break;
    }
    case 5:
      if (const auto r = kernel::FilletElements(a.E(), a.E(), a.Next()))
        Value(r->first), Value(r->second), Value(r->arc);
      break;
    case 6: {
      const ElementGeometry e = a.E();
      Value(kernel::StartPoint(e)), Value(kernel::EndPoint(e)), Value(kernel::MidPoint(e));
      Value(kernel::Reversed(e));
      Value(kernel::Moved(e, a.Next(), a.Next()));
      Value(kernel::Rotated(e, a.Next(), a.P()));
      break;
    }
    case 7: {
      const double r = a.Next(), s = a.Next(), e = a.Next();
      Value(kernel::ArcSweepAngle(r, s, e));
      // These two results are not checked; the calls run only so that a crash or hang in them
      // shows.
      kernel::AngleReachedInDirection(r, s, e);
      kernel::AngleReachedInDirectionLoose(r, s, e);
      const kernel::Point centre = a.P(), p = a.P();
      // When the start angle equals the end angle, the arc is a single point. A point found on it
      // must therefore be exactly the computed end.
      if (kernel::PointOnArc(centre, r, s, s, p)) {
        const auto end = kernel::EndPoint({kArcType, centre.x, centre.y, r, s, s});
        fuzz::Check(end && kernel::Distance(*end, p) == 0, "a point on an arc of equal angles is not its end");
      }
      kernel::PointOnArc(centre, r, s, e, p);
      kernel::PointOnSegment(a.P(), a.P(), a.P());
      kernel::SameDirectionElements(a.E(), a.E());
      break;
    }
    case 8: {
      const Point3 p1 = a.P3(), p2 = a.P3(), p3 = a.P3();
      const kernel::Plane plane = kernel::PlaneFromPoints(p1, p2, p3);
      // Only finiteness is checked here. With coordinates up to 1e6, a product of three reaches
      // 1e18, which is past the storable bound.
      for (double v : {plane.A, plane.B, plane.C, plane.D}) fuzz::Check(std::isfinite(v), "plane not finite");
      Value(kernel::IntersectLinePlane(p1, p2, p3, a.P3(), a.P3()));
      break;
    }
    case 9: {
      const double d = kernel::PointPlaneDistance(a.P3(), a.P3(), a.P3(), a.P3());
      Value(d);
      break;
    }
    case 10:
      Value(kernel::Distance3D(a.P3(), a.P3()));
      Value(kernel::PointLineDistance3D(a.P3(), a.P3(), a.P3()));
      Value(kernel::TriangleArea3D(a.P3(), a.P3(), a.P3()));
      kernel::PointInTriangle3D(a.P3(), a.P3(), a.P3(), a.P3());
      break;
    case 11:
      Value(kernel::AngleBetweenLines3D(a.P3(), a.P3(), a.P3(), a.P3()));
      Value(kernel::NormalOfThreePoints(a.P3(), a.P3(), a.P3()));
      break;
    case 12:
      Value(kernel::Distance(a.P(), a.P()));
      Value(kernel::SegmentLengthAndAngle(a.P(), a.P()).length);
      Value(kernel::DirectionAngle(a.P(), a.P()));
      Value(kernel::RotatedPoint(a.P(), a.Next(), a.P()));
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace fuzz
