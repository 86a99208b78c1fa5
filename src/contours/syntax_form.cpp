#include "contours/syntax_form.h"

void TFormaSyntax::LanguageChanged(const ui::LanguageChange& change) {
  if (change.Step != ui::LanguageStep::Views) return;
  TreeViewSyntaxRu.Visible = change.Language == "Russian";
  TreeViewSyntaxDe.Visible = change.Language == "German";
  TreeViewSyntaxEn.Visible = change.Language == "English";
  FullExpand.Tag = 0;
  Repaint();
}
