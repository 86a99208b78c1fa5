#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "ui/colors.h"
#include "ui/controls.h"
#include "ui/form.h"

// The syntax help window of the contour language: the same tree of topics in
// three languages, each topic with its language word in double quotes and
// example lines beneath. Double-clicking an example copies it into the edit
// line at the bottom.
class TFormaSyntax : public ui::Form {
public:
  TFormaSyntax();

  static constexpr int MinWidth = 480;
  static constexpr int MinHeight = 360;
  static constexpr int MinFontSize = 10;
  static constexpr int MaxFontSize = 30;

  // One node of a tree, in depth-first order: its text as the help has it
  // (trailing blanks included), its level (0 for the topics), the index of
  // its parent (-1 for a topic) and how many children follow it directly.
  struct NodeT {
    std::string Text;
    int Level = 0;
    int Parent = -1;
    int ChildCount = 0;
    bool Expanded = false;
  };

  // The syntax trees in Russian, German and English; only the tree of the
  // interface language is shown (the Russian one until the first switch).
  struct TreeView {
    bool Visible = false;
    std::vector<NodeT> Nodes;
    int Selected = -1;   // index into Nodes, -1 for none
    int FontSize = 11;   // pixels
  };
  TreeView TreeViewSyntaxRu;
  TreeView TreeViewSyntaxDe;
  TreeView TreeViewSyntaxEn;
  // Expands the visible tree level by level; its tag keeps the level (0..3).
  ui::Action FullExpand;
  ui::Action FullCollapse;
  ui::Edit Edit;
  int Width = MinWidth;
  int Height = MinHeight;

  // The tree that is shown: the first visible of Russian, German, English
  // (the Russian one when none is).
  TreeView& VisibleTree();

  // The three trees from the help's data (resources/syntax_trees.txt).
  // Russian, German and English in this order; a tree the data lacks is empty.
  static std::vector<std::vector<NodeT>> LoadTrees(std::string_view data);

  // Red for a node whose trimmed text begins with a double quote (the
  // language's words), black for every other.
  static ui::Color NodeColor(const NodeT& node);

  void FormCreate() override;
  // Shows the tree of the new language, fully collapsed.
  void LanguageChanged(const ui::LanguageChange& change) override;
  // The edit line takes the selected node's text when it is a leaf, else
  // nothing.
  void TreeViewSyntaxRuDblClick();
  // Ctrl alone with the wheel: the font of the visible tree 2 smaller for a
  // turn away from the user (positive delta), 2 larger towards the user,
  // within 10..30. True when the wheel was used.
  bool FormMouseWheel(int Delta, bool CtrlAlone);
  // Ctrl+1: one, two, three levels open, then all closed again.
  void FullExpandClick();
  // Ctrl+2: all closed.
  void FullCollapseClick();
  void ButtonCloseClick();

private:
  static void CollapseAll(TreeView& tree);
};

// The help's trees as embedded in the program.
std::string_view EmbeddedSyntaxTrees();
