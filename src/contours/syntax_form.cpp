/*
 * Builds the syntax help's three trees from the embedded text and carries out the help window's
 * commands on them. Each tree is a flat vector in depth-first order in which a node refers to its
 * parent by index. Expanded, Selected, FontSize, Visible and the edit text are the state the Qt
 * window reads when it refreshes and writes back on user input. FullExpand's tag counts the steps
 * of the Ctrl+1 cycle.
 */
#include "contours/syntax_form.h"

#include <algorithm>

#include "core/text.h"

// LoadTrees always returns three trees, so indexes 0 to 2 exist even when the data lacks a
// language.
TFormaSyntax::TFormaSyntax() : ui::Form("TFormaSyntax") {
  TreeViewSyntaxRu.Visible = true;
  auto trees = LoadTrees(EmbeddedSyntaxTrees());
  TreeViewSyntaxRu.Nodes = std::move(trees[0]);
  TreeViewSyntaxDe.Nodes = std::move(trees[1]);
  TreeViewSyntaxEn.Nodes = std::move(trees[2]);
}

std::vector<std::vector<TFormaSyntax::NodeT>> TFormaSyntax::LoadTrees(std::string_view data) {
  // "[Russian]", "[German]" and "[English]" start the trees; within a tree a
  // node's level is the count of tabs before its text, and its text runs to
  // the end of the line. Lines beginning with "#" and empty lines are notes.
  std::vector<std::vector<NodeT>> trees(3);
  // Stays null until the first language header; lines before it are skipped.
  std::vector<NodeT>* tree = nullptr;
  std::vector<int> parents;  // the last node seen at each level
  std::size_t pos = 0;
  while (pos < data.size()) {
    std::size_t end = data.find('\n', pos);
    if (end == std::string_view::npos) end = data.size();
    std::string_view line = data.substr(pos, end - pos);
    pos = end + 1;
    // Lines that end in CRLF lose the carriage return.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    if (line == "[Russian]" || line == "[German]" || line == "[English]") {
      // A header that comes again starts its tree afresh and replaces the earlier one.
      tree = &trees[line == "[Russian]" ? 0 : line == "[German]" ? 1 : 2];
      tree->clear();
      parents.clear();
      continue;
    }
    if (!tree) continue;
    const std::size_t tabs = line.find_first_not_of('\t');
    // A line made only of tabs is skipped.
    if (tabs == std::string_view::npos) continue;
    // A node deeper than one below the last node hangs from that node.
    const int level = std::min(static_cast<int>(tabs), static_cast<int>(parents.size()));
    NodeT node;
    node.Text = std::string(line.substr(tabs));
    node.Level = level;
    node.Parent = level > 0 ? parents[static_cast<std::size_t>(level - 1)] : -1;
    // ChildCount counts only direct children.
    if (node.Parent >= 0) ++(*tree)[static_cast<std::size_t>(node.Parent)].ChildCount;
    // Deeper levels are dropped, and this node becomes the parent for level+1.
    parents.resize(static_cast<std::size_t>(level));
    parents.push_back(static_cast<int>(tree->size()));
    tree->push_back(std::move(node));
  }
  return trees;
}

// Leading blanks are trimmed before the check, so an indented quote still counts.
ui::Color TFormaSyntax::NodeColor(const NodeT& node) {
  const std::string_view trimmed = text::Trim(node.Text);
  return !trimmed.empty() && trimmed.front() == '"' ? ui::clRed : ui::clBlack;
}

TFormaSyntax::TreeView& TFormaSyntax::VisibleTree() {
  if (TreeViewSyntaxRu.Visible) return TreeViewSyntaxRu;
  if (TreeViewSyntaxDe.Visible) return TreeViewSyntaxDe;
  if (TreeViewSyntaxEn.Visible) return TreeViewSyntaxEn;
  return TreeViewSyntaxRu;
}

void TFormaSyntax::FormCreate() {
  Width = MinWidth;
  Height = MinHeight;
}

// Only the Views step of a language change is handled; resetting the tag makes the next Ctrl+1
// open just the first level.
void TFormaSyntax::LanguageChanged(const ui::LanguageChange& change) {
  if (change.Step != ui::LanguageStep::Views) return;
  TreeViewSyntaxRu.Visible = change.Language == "Russian";
  TreeViewSyntaxDe.Visible = change.Language == "German";
  TreeViewSyntaxEn.Visible = change.Language == "English";
  FullExpand.Tag = 0;
  Repaint();
}

// Works on whichever tree is shown, and ignores a selection outside that tree's nodes. A node that
// has children empties the edit line.
void TFormaSyntax::TreeViewSyntaxRuDblClick() {
  TreeView& tree = VisibleTree();
  if (tree.Selected < 0 || tree.Selected >= static_cast<int>(tree.Nodes.size())) return;
  const NodeT& node = tree.Nodes[static_cast<std::size_t>(tree.Selected)];
  Edit.Text = node.ChildCount == 0 ? node.Text : std::string();
  Repaint();
}

// Example: font 11 with a positive delta gives 9, which is clamped to 10. Other modifiers or a
// zero delta return false and change nothing.
bool TFormaSyntax::FormMouseWheel(int Delta, bool CtrlAlone) {
  if (!CtrlAlone || Delta == 0) return false;
  TreeView& tree = VisibleTree();
  tree.FontSize = std::clamp(tree.FontSize + (Delta > 0 ? -2 : 2), MinFontSize, MaxFontSize);
  Repaint();
  return true;
}

void TFormaSyntax::CollapseAll(TreeView& tree) {
  for (NodeT& node : tree.Nodes) node.Expanded = false;
}

// The tag runs 1, 2, 3 and then 4, which resets it to 0. At tag t, every node with children below
// level t is opened: tag 1 opens the topics, tag 3 three levels, and the fourth click leaves
// everything closed.
void TFormaSyntax::FullExpandClick() {
  TreeView& tree = VisibleTree();
  ++FullExpand.Tag;
  CollapseAll(tree);
  if (FullExpand.Tag >= 4) {
    FullExpand.Tag = 0;
  } else {
    for (NodeT& node : tree.Nodes)
      if (node.Level < FullExpand.Tag && node.ChildCount > 0) node.Expanded = true;
  }
  Repaint();
}

void TFormaSyntax::FullCollapseClick() {
  FullExpand.Tag = 0;
  CollapseAll(VisibleTree());
  Repaint();
}

void TFormaSyntax::ButtonCloseClick() { Hide(); }
