#pragma once
// The DXF drawing window's store: the lines, arcs and ellipse arcs and the
// texts of the drawing it has read. The main window reads the element and
// text stores directly.
//
// The DXF form is a chain of concerns, each built on the ones it uses:
// store < view < search < transform < read < TFormaDxf. The store comes
// first because every other concern walks it; the view draws, fits and
// snaps on it; searching, hiding and the hole list mark what the view
// shows; the transforms move it and refresh the hole list; the reader fills
// it and then sets every command by what the drawing holds. A concern
// reaches a later one only through Main(), which is rare and stands out.
#include <array>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include "core/slot_list.h"
#include "ui/controls.h"
#include "ui/form.h"

// A layer or block name of the DXF store: one number for each name read,
// so that a million elements do not each hold their names. Reads as the
// name's text.
class DxfName {
public:
  DxfName() = default;
  DxfName(std::string_view name) : id_(Intern(name)) {}
  DxfName(const std::string& name) : DxfName(std::string_view(name)) {}
  DxfName(const char* name) : DxfName(std::string_view(name)) {}
  DxfName& operator=(std::string_view name) {
    id_ = Intern(name);
    return *this;
  }
  DxfName& operator=(const std::string& name) { return *this = std::string_view(name); }
  DxfName& operator=(const char* name) { return *this = std::string_view(name); }

  const std::string& str() const { return Text(id_); }
  operator const std::string&() const { return str(); }
  bool empty() const { return id_ == 0; }
  void clear() { id_ = 0; }

  friend bool operator==(const DxfName& a, const DxfName& b) { return a.id_ == b.id_; }
  friend bool operator==(const DxfName& a, const std::string& b) { return a.str() == b; }
  friend bool operator==(const DxfName& a, const char* b) { return a.str() == b; }
  friend bool operator==(const DxfName& a, std::string_view b) { return a.str() == b; }

private:
  static std::uint32_t Intern(std::string_view name);
  static const std::string& Text(std::uint32_t id);
  std::uint32_t id_ = 0;  // 0 is the empty name
};


class TFormaDxf;

class DxfStoreForm : public ui::Form {
public:
  static constexpr std::int32_t MaxElements = 1000000;
  static constexpr std::int32_t MaxTexts = 100000;
  // An arc whose radius is larger than this in magnitude is no usable arc.
  static constexpr double MaxArcRadius = 65534;

  // One line or arc of the drawing. A new record holds the values below
  // until the reader finishes it. A drawing holds up to a million of them:
  // the record holds only what is read of it (80 bytes), its names are
  // shared, and the records come from blocks of their own.
  struct GeomT {
    // Line: X1, Y1, X2, Y2 and the Z read for it (not drawn); a point is a
    // line of length 0. Arc: centre X, Y, signed radius (negative clockwise),
    // start and end angle (equal for a full circle). Ellipse arc: centre,
    // major radius, start and end parameter.
    std::array<double, 5> Geometry{};
    double EllipseRatio = 0;         // minor / major axis of an ellipse arc; 0 otherwise
    double EllipseAngle = 0;         // direction of an ellipse arc's major axis
    double ElementType = 0;          // 1 line, 2 arc; 0 not yet filled
    DxfName BlockName;               // block definition holding it; empty at drawing level
    DxfName Layer;                   // upper case; empty when the file names none
    std::uint8_t Additional = 0;     // 1: copied from a dimension's block
    std::uint8_t ParentEnabled = 1;  // 0 while the main window ignores it
    std::uint8_t Mark = 0;           // 1, 2 main window; 200 search hit
    std::uint8_t LineType = 0;       // line-type class, the pen style
    std::uint8_t Enabled = 1;        // 0 while switched off in this window

    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* record, std::size_t size) noexcept;
  };

  // One text line of the drawing.
  struct GeomTextT {
    double Rotation = 0;
    std::string BlockName;
    std::int32_t Spare = 0;
    std::uint8_t Additional = 0;     // 1: the value of a dimension
    double Height = 0;
    double StackHeight = 0;
    std::string Layer;
    std::int32_t Viewport = -1;
    std::uint8_t Mark = 0;
    std::string Text;                // UTF-8
    std::string UpperText;           // parts of a stacked fraction
    std::string LowerText;
    std::int32_t HorizontalAlign = 0;
    std::int32_t Attachment = 0;     // MTEXT: the attachment point negated
    double X = 0, Y = 0;
    double UpperX = 0, UpperY = 0;
    double LowerX = 0, LowerY = 0;
    double WidthFactor = 0;
    std::uint8_t Enabled = 1;
  };

  // The snapped element, text or point, and the measuring pole.
  struct MessenT {
    std::int32_t Index = 0;          // in Elements, or in Texts when Text is not empty
    double Kind = 0;                 // 0 nothing, 1 line (a text too), 2 arc
    std::array<double, 5> Geometry{};
    std::string BlockName;
    std::string Layer;
    std::string Text;
    double SnapX = 0, SnapY = 0;
    double PoleX = 0, PoleY = 0;
  };

  // The texts of the window's controls, which the language switch writes
  // into ui::Form::Texts: in this window that name is the drawing's text
  // store below.
  ui::TextTable& ControlTexts = ui::Form::Texts;

  // Every open empties the stores and fills them anew, by the hundred
  // thousand: freed records are kept for the next drawing.
  SlotList<GeomT> Elements{MaxElements, FreedRecords::Reused};
  std::int32_t& ElementCount = Elements.Count;
  GeomT*& CurrentElement = Elements.Current;
  SlotList<GeomTextT> Texts{MaxTexts, FreedRecords::Reused};
  std::int32_t& TextCount = Texts.Count;
  GeomTextT*& CurrentText = Texts.Current;

  std::int32_t CodePage = 0;       // 1251 or 1252 as the file announces it, else 0
  std::uint8_t Loading = 0;        // 1 while a file is read
  std::uint8_t FitPending = 0;       // 1: the main window fits its view once
  std::uint8_t ResultShown = 0;      // 1 while a search result is shown
  std::string CaptionPath;         // " | " and the path of the last file read

  MessenT Picked;

  // Shown exactly while a file is read; hiding it stops the read.
  ui::ProgressBar ProgressBar;

  // "Сравнить файлы" (Compare files): the next file is read on top of the
  // drawing; clearing only unchecks it.
  ui::Action PTest;

  // Appends a line or arc record, or reuses the last one when it is
  // degenerate, and makes it CurrentElement with its initial values. False,
  // changing nothing, when the store is full.
  bool AppendDxfElement();
  // Appends a text record and makes it CurrentText. False, changing nothing,
  // when the store is full.
  bool AppendDxfText();
  // Frees every element and text, unless "Сравнить файлы" (Compare files)
  // is checked, which it then only unchecks.
  void ClearDrawing();
  // Mark 0 on every element; texts keep theirs.
  void ClearDxfElementMarks();
  // Mark 0 and switched on again, every element and text.
  void ResetDxfMarks();

protected:
  DxfStoreForm() : ui::Form("TFormaDxf") {}

  // The whole DXF form, for the rare call into a concern built on this one.
  TFormaDxf& Main();
  const TFormaDxf& Main() const;
};
