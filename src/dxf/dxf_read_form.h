#pragma once
// The DXF drawing window's reader: an ASCII DXF file read into the store,
// its blocks and hidden layers resolved, then the drawing analysed and the
// commands set by what it holds.
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/slot_list.h"
#include "dxf/dxf_transform_form.h"
#include "ui/controls.h"

class DxfReadForm : public DxfTransformForm {
public:

  // A block definition of the file being read.
  struct RecordBlockT {
    std::string Name;
    std::string Spare;
    double BaseX = 0, BaseY = 0;
  };

  // A block reference of the file being read.
  struct RecordInsertT {
    std::string OwnerBlock;          // the block it stands in; empty at drawing level
    std::string BlockName;
    std::string ReferenceName;
    std::uint8_t FromDimension = 0;
    double ScaleSignX = 0, ScaleSignY = 0;
    std::int32_t Viewport = 0;
    double BaseX = 0, BaseY = 0;
    double Rotation = 0;
    double Scale = 0;
    double X = 0, Y = 0;
    double ReferenceX = 0, ReferenceY = 0;
    // A multiple reference places a grid of copies: Columns × Rows, the
    // spacings along the reference's own turned axes.
    std::int32_t Columns = 1, Rows = 1;
    double ColumnSpacing = 0, RowSpacing = 0;
    std::string Layer;               // upper case; the layer of its layer-0 contents
    std::int64_t Line = 0;           // the file line of the entity that places it, counted from 1
  };

  // A viewport of the ENTITIES section: its values of the group codes 10,
  // 20, 12, 22, 13, 23, 17, 27, 40, 41 and 45, in this order.
  struct ViewportEntryT {
    std::array<double, 11> Values{};
  };

  // Filled while a file is read, emptied when the read ends.
  SlotList<RecordBlockT> Blocks;
  std::int32_t& BlockCount = Blocks.Count;
  SlotList<RecordInsertT> Inserts;
  std::int32_t& InsertCount = Inserts.Count;
  SlotList<ViewportEntryT> Viewports;
  std::int32_t& ViewportCount = Viewports.Count;
  // The bytes of the file being read. Emptied when the read ends, it keeps
  // its memory for the next file: filling fresh memory costs more than
  // reading the file.
  std::string FileLines;
  // The bytes being read: the file mapped into memory by ReadDxfFile, else
  // FileLines. The parts of a mapped file already read are handed back as
  // the read goes on (ReleaseFileBytes): a drawing of a hundred megabytes
  // never lies in memory whole.
  std::string_view FileBytes() const {
    return mapBase_ ? std::string_view(static_cast<const char*>(mapBase_), mapSize_) : std::string_view(FileLines);
  }
  // Hands back the mapped file's pages before upTo, less a margin for the
  // pairs looked ahead; nothing for bytes in FileLines.
  void ReleaseFileBytes(const char* upTo);
  // Whether the bytes being read are valid UTF-8, looked at part by part.
  bool FileBytesAreUtf8();

  // "Показать в родительском окне" (Show in main window): the main
  // window draws the drawing while it is down (Checked). Down from the
  // start, shown once the window is embedded.
  ui::Action SpeedButtonParent;

  // The commands that the analysis of a drawing switches by what it holds;
  // their behaviour comes with the window's tools.
  ui::Action ActionClear;
  ui::Action PEnabled, PGeom, PNull, PMas, PMessen, SearchElement, SearchText, SpeedButtonEnabled;

  // The width and height in pixels of a text at a pixel height; the window
  // gives its font's. Without one a character is 0.6 of the height wide.
  std::function<std::pair<double, double>(const std::string& text, int pixelHeight)> MeasureText;

  // Opens, clears and reads a drawing; says "Invalid format !" when nothing
  // could be read and no full store, limit of references or other plane is
  // to blame.
  // Refused while a read runs. True when the read stored an element or a
  // text.
  bool OpenDxfFile(const std::string& Path);
  // Reads a file into the store; true when the store holds an element or a
  // text afterwards. Refused while a read runs.
  bool ReadDxfFile(const std::string& Path);
  // ReadDxfFile on the bytes of a file already in memory.
  bool ReadDxfBytes(std::string_view Bytes);

  // What the last read told the operator beyond its result: the entities,
  // values and broken lines it left out, and where a full store stopped it.
  struct ReadReportT {
    std::int32_t Skipped = 0;
    std::int64_t FirstSkippedLine = 0;  // 1-based file line
    std::int64_t StoreFullLine = 0;     // 0 when the store did not fill
    bool TextsFull = false;             // the store that filled was the texts', not the elements'
    // The line of the drawing's block reference whose copies were cut at the
    // limit of references placed; 0 when placing stayed within it.
    std::int64_t TooManyReferencesLine = 0;
    // Entities in another plane than the drawing's (left out), and entities
    // whose extrusion direction is zero or unreadable (read as seen from
    // above): counts and the line of the first.
    std::int32_t OtherPlane = 0;
    std::int64_t FirstOtherPlaneLine = 0;
    std::int32_t ExtrusionUnreadable = 0;
    std::int64_t FirstExtrusionUnreadableLine = 0;
    // Block references with unequal X and Y scale, copied with one.
    std::int32_t UnequalScales = 0;
    // The blocks that insert themselves, directly or through others; their
    // copies into themselves were left out.
    std::vector<std::string> CycleBlocks;
    // A line too long to read (TooLongLine is its number): nothing was read.
    std::int64_t TooLongLine = 0;
  };
  // The longest line a drawing may hold, line end excluded. No value of a
  // DXF file comes near it: texts come in parts of 250 characters.
  static constexpr std::size_t MaxLineLength = 65536;
  // References placed in one expansion of the blocks at most: a drawing
  // whose references multiply beyond it (blocks that place their blocks many
  // times over, down many levels) is placed in part, and the read says so.
  static constexpr std::int64_t MaxBlockVisits = 4'000'000;
  ReadReportT ReadReport;

  // The steps after a scan: the contents of frozen layers and of layers
  // switched off by a negative colour are freed, then every block reference
  // gets copies of its block's elements and texts, in the order the
  // references were read, and the block definitions are freed. Freed
  // entries stay null until AnalyseLoadedDrawing. The layer table is looked
  // for in the file's pairs up to LastLine.
  void RemoveHiddenLayers(std::int64_t LastLine = std::numeric_limits<std::int64_t>::max());
  // The layers RemoveHiddenLayers found switched off or frozen: block copies
  // whose layer-0 contents take such a layer are left out too.
  std::vector<std::string> HiddenLayers;
  void RemoveLayerContents(const std::string& Name);
  // The definitions leave the store before their copies are made, so that
  // the copies have their room. A complete read that found no definition or
  // no reference changes nothing: a drawing that defines blocks and
  // references none keeps the definitions, with their block names. A read
  // that a full store cut short (CutShort) keeps no definition, placed or
  // not.
  void ExpandBlockInserts(bool CutShort = false);
  // Notes that the element store (or with Texts, the text store) refused an
  // entry at a file line. The first store to fill is the one told of.
  void NoteStoreFull(bool Texts, std::int64_t Line);
  // The end of every read that stored something, and of a clear: the
  // commands switched by what the drawing holds, degenerate lines and arcs
  // freed, arc angles in [0, 2π), texts switched on and decoded, blank ones
  // freed, both stores compacted, the layer selector filled.
  void AnalyseLoadedDrawing();
  // In the Text of CurrentText, the first occurrence of the code (matched
  // regardless of case) replaced.
  void ReplaceFirstCode(const std::string& Code, const std::string& Replacement);
  // Adds a name to ComboBoxLayer unless an item equals it.
  void AddLayerName(const std::string& Name);
  // A text's formatting codes decoded into Text, its stacked fraction's
  // parts and their places.
  void DecodeDxfText(GeomTextT& Text);

protected:
  DxfReadForm() = default;

private:
  // A read of the bytes of FileBytes, which hold `lines` lines (-1: count
  // them); false for a file that could not be read.
  bool Read(bool loaded, std::int64_t lines = -1);
  bool ReadEndStep(bool parentDown);
  void TellReadReport();
  // Whether a full store or the limit of references cut the last read short.
  bool StoppedEarly() const;
  // Whether the last read tells why it left nothing to show, in place of
  // "Invalid format !": cut short, or every entity in another plane.
  bool ToldWhyEmpty() const;
  bool MapFile(const std::string& Path);
  void UnmapFile();
  void* mapBase_ = nullptr;
  std::size_t mapSize_ = 0;
  std::size_t mapReleased_ = 0;  // bytes at the start of the mapping handed back
};
