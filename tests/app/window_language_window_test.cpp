// Every text that the program's real windows show, walked control by control
// in English and in Russian: none is a text of another language where the
// translation table has the text in the interface language.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QWidget>
#include <cctype>
#include <map>
#include <set>

#include "all_forms.h"
#include "app/window_set.h"
#include "core/translation.h"

namespace window_language_window_test {

const char* const kLanguages[] = {"German", "English", "Russian"};

// Every text of the translation table, with the ids that have it in some
// language.
std::map<std::string, std::set<std::string>> TextsToIds() {
  std::map<std::string, std::set<std::string>> ids;
  for (const std::string& line : TranslationTable()) {
    if (line.empty() || !std::all_of(line.begin(), line.end(), [](unsigned char c) { return std::isdigit(c); }))
      continue;
    for (const char* language : kLanguages) {
      const std::string text = LookupTranslation(line, language);
      if (!text.empty()) ids[text].insert(line);
    }
  }
  return ids;
}

// The texts a window shows: its title, and of each control its caption,
// title, tooltip, items and column titles, each with where it stands.
std::vector<std::pair<std::string, QString>> ShownTexts(QWidget* window) {
  std::vector<std::pair<std::string, QString>> shown;
  auto add = [&](const QObject* o, const char* what, const QString& text) {
    QString plain = text;
    plain.remove('&');
    if (!plain.trimmed().isEmpty()) shown.push_back({o->objectName().toStdString() + " " + what, plain.trimmed()});
  };
  add(window, "title", window->windowTitle());
  for (const QAction* a : window->findChildren<QAction*>()) {
    if (a->isSeparator()) continue;
    add(a, "caption", a->text());
    add(a, "tooltip", a->toolTip());
  }
  for (const QMenu* m : window->findChildren<QMenu*>()) add(m, "title", m->title());
  for (const QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
    add(b, "caption", b->text());
    add(b, "tooltip", b->toolTip());
  }
  for (const QLabel* l : window->findChildren<QLabel*>()) add(l, "caption", l->text());
  for (const QGroupBox* g : window->findChildren<QGroupBox*>()) add(g, "title", g->title());
  for (const QComboBox* c : window->findChildren<QComboBox*>()) {
    add(c, "tooltip", c->toolTip());
    for (int i = 0; i < c->count(); ++i) add(c, "item", c->itemText(i));
  }
  for (const QLineEdit* e : window->findChildren<QLineEdit*>()) add(e, "tooltip", e->toolTip());
  for (const QTableView* t : window->findChildren<QTableView*>())
    for (int c = 0; t->model() && c < t->model()->columnCount(); ++c)
      add(t, "title", t->model()->headerData(c, Qt::Horizontal).toString());
  return shown;
}

TEST(WindowLanguage, NoWindowShowsAnotherLanguagesTextWhereTheTableHasOne) {
  const auto ids = TextsToIds();
  for (const char* language : {"English", "Russian"}) {
    SCOPED_TRACE(language);
    World world;
    WriteFile(world.path("Settings.ini"), std::string("[Language]\r\nLanguage_Name=") + language + "\r\n");
    WindowSet set;
    set.create();
    world.Platform.advance(300);
    // Both project types show their own controls.
    for (void (TForma::*type)() : {&TForma::ProcessTypTurnClick, &TForma::ProcessTypMillClick}) {
      (Forma.get()->*type)();
      for (const ui::Form* form : Application.Forms.forms()) {
        auto* window = dynamic_cast<QWidget*>(form->View);
        if (!window) continue;
        for (const auto& [where, text] : ShownTexts(window)) {
          const auto found = ids.find(text.toStdString());
          if (found == ids.end()) continue;
          bool ours = false;
          std::string wanted;
          for (const std::string& id : found->second) {
            const std::string own = LookupTranslation(id, language);
            if (own == text.toStdString() || own.empty()) ours = true;
            else if (wanted.empty()) wanted = own;
          }
          EXPECT_TRUE(ours) << form->ClassName() << " " << where << " shows \"" << text.toStdString()
                            << "\" instead of \"" << wanted << "\"";
        }
      }
    }
  }
}

}  // namespace window_language_window_test
