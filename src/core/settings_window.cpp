/*
 * Builds the never-shown window's hidden menu bar with one language menu holding three checkable
 * items, each with its object name set to its field name. refresh copies the form's captions and
 * check states into these Qt items, so the form holds the language state and the window only
 * mirrors it.
 */
#include "core/settings_window.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "core/settings_form.h"

TFormaSettingsWindow::TFormaSettingsWindow(TFormaSettings& form, QWidget* parent)
    : FormWindow(form, parent), Form(form) {
  Language = menuBar()->addMenu(QString());
  Language->setObjectName("Language");
  // An exclusive group makes Qt uncheck the other two items when one is checked.
  auto* group = new QActionGroup(this);
  group->setExclusive(true);
  auto item = [&](const char* name) {
    QAction* a = Language->addAction(QString::fromLatin1(name));
    a->setObjectName(name);
    a->setCheckable(true);
    group->addAction(a);
    return a;
  };
  Language_Russian = item("Language_Russian");
  Language_German = item("Language_German");
  Language_English = item("Language_English");
  menuBar()->hide();
  refresh();
}

void TFormaSettingsWindow::refresh() {
  Language->setTitle(QString::fromStdString(Form.Language.Caption));
  const std::pair<QAction*, const ui::Action*> items[] = {{Language_Russian, &Form.Language_Russian},
                                                          {Language_German, &Form.Language_German},
                                                          {Language_English, &Form.Language_English}};
  // Each item takes its text and check mark from the matching form action, in the order Russian,
  // German, English.
  for (const auto& [action, state] : items) {
    action->setText(QString::fromStdString(state->Caption));
    action->setChecked(state->Checked);
  }
}
