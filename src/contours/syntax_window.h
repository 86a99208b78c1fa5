#pragma once
#include <QWidget>
#include <array>

#include "ui/qt/form_window.h"

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;
class TFormaSyntax;

// The syntax help: the three trees of which the language's one is shown, the
// edit line for a copied example and the close button.
class TFormaSyntaxWindow : public ui::qt::FormWindow<QWidget> {
public:
  explicit TFormaSyntaxWindow(TFormaSyntax& form, QWidget* parent = nullptr);
  void refresh() override;

protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  void fillTree(int index);

  TFormaSyntax& Form;
  std::array<QTreeWidget*, 3> Trees{};
  QLineEdit* Edit;
  QPushButton* ButtonClose;
  QMenu* PopupMenuSyntax;
  QAction* FullExpand;
  QAction* FullCollapse;
  bool syncing_ = false;
};
