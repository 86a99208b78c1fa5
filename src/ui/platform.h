#pragma once
// Everything the forms need of the toolkit and the operating system that is
// not a widget: timers, the message pump, modal runs, message boxes and common
// dialogs, and the shell. The Qt backend (ui/qt) serves the program; the test
// backend (ui/testing) answers from scripts and records what was asked.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/colors.h"
#include "ui/controls.h"

namespace ui {

class Form;
class Timer;

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageKind { Information, Warning, Error, Question };
// The toolkit's answer numbers.
enum Answer : int { idOk = 1, idCancel = 2, idYes = 6, idNo = 7 };

class Platform {
public:
  virtual ~Platform() = default;

  virtual void startTimer(Timer& timer, int intervalMs) = 0;
  virtual void stopTimer(Timer& timer) = 0;

  // Processes pending window events, at most every 20 ms.
  virtual void pumpEvents() = 0;
  // Runs the program's message loop until quit(); returns quit's exit code.
  virtual int runMessageLoop() = 0;
  // Ends the message loop and every modal run inside it, without asking.
  virtual void quit(int exitCode) = 0;
  // Calls `ready` from the message loop whenever the file descriptor has
  // something to read; an empty `ready` stops watching it.
  virtual void watchReadable(int fd, std::function<void()> ready) = 0;
  // Shows the form modally; returns when it is hidden.
  virtual void runModal(Form& form) = 0;

  virtual Answer messageBox(const std::string& text, const std::string& caption, Buttons buttons,
                            MessageKind kind) = 0;
  // True when the user chose a file; the dialog's FileName (and FilterIndex)
  // then hold the choice.
  virtual bool openFileDialog(FileDialog& dialog) = 0;
  virtual bool saveFileDialog(FileDialog& dialog) = 0;
  // The chosen folder without a trailing separator, or "" on cancel.
  virtual std::string chooseFolder(const std::string& startFolder) = 0;
  virtual bool chooseColor(Color& color) = 0;
  // True when the user chose a font; font then holds it.
  virtual bool chooseFont(Font& font) = 0;

  // Opens a folder or a document with the desktop's default program.
  virtual bool openInShell(const std::string& path) = 0;
  // Starts a program with an argument list; never through a shell string.
  virtual bool startProgram(const std::string& program, const std::vector<std::string>& args) = 0;
  // The keyboard layout id as the toolkit numbers it (0x04070407 German,
  // 0x04090409 English, 0x04190419 Russian, 0 for any other language).
  virtual std::uint32_t keyboardLayoutId() = 0;
  // One value of the program's version information, for instance
  // "StringFileInfo\\040704E4\\ProductVersion"; nothing when it is absent.
  virtual std::optional<std::string> versionValue(const std::string& key) = 0;
};

// The platform in use. Setting nullptr restores a platform that does nothing
// (every dialog cancels), so code never runs without one.
void setPlatform(Platform* platform);
Platform& platform();

inline void pumpEvents() { platform().pumpEvents(); }
// Runs the form modally and returns its ModalResult.
int runModal(Form& form);
inline Answer messageBox(const std::string& text, const std::string& caption,
                         Buttons buttons = Buttons::Ok, MessageKind kind = MessageKind::Information) {
  return platform().messageBox(text, caption, buttons, kind);
}
inline void showMessage(const std::string& text, const std::string& caption = "") {
  platform().messageBox(text, caption, Buttons::Ok, MessageKind::Information);
}

// Language → keyboard layout id, as keyboardLayoutId() reports it.
std::uint32_t LayoutIdForLanguage(const std::string& languageCode);

}  // namespace ui
