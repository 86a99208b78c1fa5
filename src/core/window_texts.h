#pragma once
// The map of the windows' control texts: which text of the translation table
// each control of each window takes. It is built into the program from
// resources/window_texts.txt; the language switch applies it in its order.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ui/form.h"

// One assignment of the map, and where it lands in the form's Texts[Control]:
//   Caption, Label  → Caption (a labelled edit's caption is its label)
//   Hint            → Hint
//   Item            → Items[Index], the list growing to hold it
//   Fill, Blank     → appended to Items; the first Fill or Blank of a control
//                     in one run empties the list first
//   Title           → Items[Index]: a grid's items are its column titles
//   Copy            → Items[Index] := the Caption of control Source of the
//                     same window, as the run has set it so far
struct WindowText {
  enum Kind { Caption, Hint, Label, Item, Fill, Blank, Title, Copy };
  std::string Window;   // the form's class name
  std::string Control;  // the control's object name
  Kind Property = Caption;
  int Index = 0;
  std::string Id;      // the text id; empty for Blank and Copy
  std::string Source;  // for Copy: the control whose caption is taken
};

// Parses the map: one assignment a line, "<window> <control> <property>
// [<id> | <control>]"; blank lines and lines beginning with "#" are skipped.
// A malformed line is left out and described in Errors with its line number.
std::vector<WindowText> ParseWindowTexts(std::string_view Text, std::vector<std::string>& Errors);

// The built-in map, parsed once.
const std::vector<WindowText>& WindowTextMap();

// The name that a window shows in its title bar while it has no caption of
// its own, as a text id, by the window's class name. Windows that are never
// shown, and those whose caption is always set, have none.
const std::map<std::string, std::string>& WindowNameIds();

// Gives each form its window's name in the language of Lookup, as the
// caption of the texts under the form's class name (see ui::Form::Title).
void ApplyWindowNames(const std::vector<ui::Form*>& Forms,
                      const std::function<std::string(const std::string& Id)>& Lookup);

// The number of texts (assignments with a text id) of each window.
std::map<std::string, int> WindowTextCounts(const std::vector<WindowText>& Map);

// Per window class, the targeted controls that the window has not built (not
// among its form's Controls), each once, in the map's order. A window whose
// form does not exist has all its targets here.
using UnresolvedTargets = std::map<std::string, std::vector<std::string>>;

// Applies the map to the forms, entry by entry in the map's order; the form of
// a window is the first of Forms with that class name. Lookup gives the text
// of an id. A text whose control the window has not built is still written
// into the form's Texts, so that a window built later shows it, and the
// control is reported. WindowDone runs after the last entry of each window
// whose form exists. Only Texts is written: the selected items of combo boxes
// live in the forms' own records and keep their index.
UnresolvedTargets ApplyWindowTexts(const std::vector<WindowText>& Map, const std::vector<ui::Form*>& Forms,
                                   const std::function<std::string(const std::string& Id)>& Lookup,
                                   const std::function<void(ui::Form&)>& WindowDone);
