#pragma once
#include "ui/controls.h"
#include "ui/form.h"

// The syntax help window of the contour language.
class TFormaSyntax : public ui::Form {
public:
  TFormaSyntax() : ui::Form("TFormaSyntax") {}

  // The syntax trees in Russian, German and English; only the tree of the
  // interface language is shown (the Russian one until the first switch).
  struct TreeView {
    bool Visible = false;
  };
  TreeView TreeViewSyntaxRu{true};
  TreeView TreeViewSyntaxDe;
  TreeView TreeViewSyntaxEn;
  // Expands the visible tree level by level; its tag keeps the level (0..3).
  ui::Action FullExpand;

  // Shows the tree of the new language, fully collapsed.
  void LanguageChanged(const ui::LanguageChange& change) override;
};
