#pragma once
// The toolkit layer on Qt: real timers, the event loop, QMessageBox and the
// common dialogs, QDesktopServices and QProcess for the shell. Every dialog
// opens in front of the window that asked for it.
#include <QElapsedTimer>
#include <QPointer>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>
#include <map>
#include <vector>

#include "ui/platform.h"

namespace ui::qt {

class QtPlatform : public Platform {
public:
  QtPlatform();
  ~QtPlatform() override;

  void startTimer(Timer& timer, int intervalMs) override;
  void stopTimer(Timer& timer) override;
  void pumpEvents() override;
  int runMessageLoop() override;
  void quit(int exitCode) override;
  void watchReadable(int fd, std::function<void()> ready) override;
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
  std::uint32_t keyboardLayoutId() override;
  std::optional<std::string> versionValue(const std::string& key) override;

  // A window's handler starts and ends; the handlers of modal runs nest.
  void handlerStarted(QWidget& window);
  void handlerEnded();
  // The top-level window of the innermost handler whose window still
  // exists; null outside every handler.
  QWidget* handlerWindow() const;

private:
  std::vector<QPointer<QWidget>> handlerWindows_;
  std::map<Timer*, QTimer*> timers_;
  std::map<int, QSocketNotifier*> watched_;
  QElapsedTimer sincePump_;
};

// "Text files|*.txt;*.geo|All|*.*" → "Text files (*.txt *.geo);;All (*.*)".
QString QtFilter(const std::string& filter);

}  // namespace ui::qt
