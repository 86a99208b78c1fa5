#pragma once
// The test backend of the toolkit layer: a fake clock for timers, scripts for
// pumps and modal runs, queued answers for dialogs, and a record of every
// question asked and every shell call. A dialog or modal run with no queued
// answer fails the test and then behaves as cancelled, so no test can hang.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/form.h"
#include "ui/platform.h"

namespace ui::testing {

class TestPlatform : public Platform {
public:
  TestPlatform();
  ~TestPlatform() override;

  // Timers run on a fake clock that only advance() moves.
  long long Now = 0;
  // Moves the clock on, firing every timer that falls due, in time order
  // (timers armed by a tick fire too when they fall due within the step).
  void advance(int ms);
  bool timerArmed(const Timer& timer) const;

  // Pumps: counted; a script may run at a given pump (1 = the first).
  int PumpCount = 0;
  void onPump(int pumpNumber, std::function<void()> script);

  // The message loop runs the next queued script, then delivers what the
  // watched descriptors have to read; a loop that nothing quit fails the
  // test and returns -1 rather than wait for ever.
  void onMessageLoop(std::function<void()> script);
  int LoopRuns = 0;
  // quit() was called, and with what.
  bool QuitRequested = false;
  int QuitCode = 0;

  // Modal runs: each runs the next queued script against the real form.
  void expectModal(std::function<void(Form&)> script);
  int ModalRuns = 0;

  // Dialogs: answers are taken in order; each question is recorded.
  struct Asked {
    std::string kind;  // "message", "open", "save", "folder", "color", "font"
    std::string text;
    std::string caption;
  };
  std::vector<Asked> AskedLog;
  void answerMessage(Answer answer);
  void answerFile(std::string fileName, int filterIndex = 0);  // "" cancels
  void answerFolder(std::string folder);                       // "" cancels
  void answerColor(std::optional<Color> color);                // nullopt cancels
  void answerFont(std::optional<Font> font);                   // nullopt cancels

  // Shell: recorded; the layout id and version values are set by the test.
  std::vector<std::string> ShellOpened;
  std::vector<std::vector<std::string>> ProgramsStarted;  // program, then arguments
  bool ShellSucceeds = true;
  std::uint32_t LayoutId = 0;
  std::map<std::string, std::string> Version;

  void startTimer(Timer& timer, int intervalMs) override;
  void stopTimer(Timer& timer) override;
  void pumpEvents() override;
  int runMessageLoop() override;
  void quit(int exitCode) override;
  void watchReadable(int fd, std::function<void()> ready) override;
  // Calls the watchers of descriptors that have something to read; advance()
  // and pumpEvents() do it too.
  void deliverReadable();
  void runModal(Form& form) override;
  Answer messageBox(const std::string& text, const std::string& caption, Buttons buttons,
                    MessageKind kind) override;
  bool openFileDialog(FileDialog& dialog) override;
  bool saveFileDialog(FileDialog& dialog) override;
  std::string chooseFolder(const std::string& startFolder) override;
  bool chooseColor(Color& color) override;
  bool chooseFont(Font& font) override;
  bool openInShell(const std::string& path) override;
  bool startProgram(const std::string& program, const std::vector<std::string>& args) override;
  std::uint32_t keyboardLayoutId() override { return LayoutId; }
  std::optional<std::string> versionValue(const std::string& key) override;

  // Fails the test when scripted answers or modal scripts were left unused.
  void expectAllUsed();

private:
  bool fileDialog(const char* kind, FileDialog& dialog);

  struct Due {
    long long at;
    long long order;
  };
  std::map<Timer*, Due> timers_;
  long long order_ = 0;
  std::map<int, std::function<void()>> pumpScripts_;
  std::deque<std::function<void()>> loopScripts_;
  std::map<int, std::function<void()>> watched_;
  std::deque<std::function<void(Form&)>> modalScripts_;
  std::deque<Answer> messages_;
  std::deque<std::pair<std::string, int>> files_;
  std::deque<std::string> folders_;
  std::deque<std::optional<Color>> colors_;
  std::deque<std::optional<Font>> fonts_;
};

// A FormView that records what the form asked of it.
class RecordingView : public FormView {
public:
  explicit RecordingView(Form& form) : form_(form) { form.View = this; }
  ~RecordingView() override {
    if (form_.View == this) form_.View = nullptr;
  }
  void show() override { Shown = true, Calls.push_back("show"); }
  void hide() override { Shown = false, Calls.push_back("hide"); }
  bool visible() const override { return Shown; }
  void repaint() override { ++Repaints, Calls.push_back("repaint"); }
  void setCaption(const std::string& caption) override { Caption = caption; }
  void runModal() override { Calls.push_back("runModal"); }
  void setFocus() override {
    Calls.push_back("setFocus");
    if (form_.List) form_.List->activated(form_);
  }
  void moveCursorTo(int x, int y) override { CursorX = x, CursorY = y; }

  bool Shown = false;
  int Repaints = 0;
  int CursorX = -1, CursorY = -1;
  std::string Caption;
  std::vector<std::string> Calls;

private:
  Form& form_;
};

}  // namespace ui::testing
