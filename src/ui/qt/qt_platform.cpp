/*
 * Puts the Platform interface on Qt: a one-shot precise QTimer for each Timer, an event pump that
 * runs at most once per interval, socket notifiers for readable descriptors, and the message,
 * file, folder, colour and font dialogs. Each dialog gets DialogOwner as its parent and goes
 * through KeepInFront, so it opens over the window whose handler asked for it. handlerStarted and
 * handlerEnded push and pop a stack of handler windows, from which handlerWindow finds the
 * innermost window still alive. Callbacks from timers and notifiers run through RunReporting, so a
 * failure inside one is reported and the event loop goes on.
 */
#include "ui/qt/qt_platform.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QScreen>
#include <QGuiApplication>
#include <QInputMethod>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ui/form.h"
#include "ui/qt/binder.h"
#include "ui/qt/qt_colors.h"
#include "ui/qt/window_parts.h"
#include "ui/version_info.h"
#include "ui/timer.h"

namespace ui::qt {

// Registers itself as the platform when built. The pump clock starts here, so a pumpEvents call
// within 20 ms of construction does nothing.
QtPlatform::QtPlatform() {
  sincePump_.start();
  setPlatform(this);
}

// Deletes each QTimer and notifier still held, and unregisters only while it is still the
// registered platform.
QtPlatform::~QtPlatform() {
  for (auto& [timer, qtimer] : timers_) delete qtimer;
  for (auto& [fd, notifier] : watched_) delete notifier;
  if (&platform() == this) setPlatform(nullptr);
}

void QtPlatform::handlerStarted(QWidget& window) { handlerWindows_.emplace_back(&window); }

// An end with an empty stack is ignored, so an unmatched end pops nothing.
void QtPlatform::handlerEnded() {
  if (!handlerWindows_.empty()) handlerWindows_.pop_back();
}

// Searches from the innermost entry outward and skips entries whose QPointer became null when
// their window was destroyed.
QWidget* QtPlatform::handlerWindow() const {
  for (auto w = handlerWindows_.rbegin(); w != handlerWindows_.rend(); ++w)
    if (*w) return (*w)->window();
  return nullptr;
}

// Each Timer gets one QTimer, made at its first start and reused. A later start restarts it with
// the new interval, and being single-shot it fires once per start.
void QtPlatform::startTimer(Timer& timer, int intervalMs) {
  QTimer*& q = timers_[&timer];
  if (!q) {
    q = new QTimer;
    q->setSingleShot(true);
    q->setTimerType(Qt::PreciseTimer);  // coarse timers may fire 5 % early
    Timer* t = &timer;
    QObject::connect(q, &QTimer::timeout, [t] { RunReporting([t] { t->fire(); }); });
  }
  q->start(intervalMs);
}

// An unknown timer is ignored. The entry leaves the map at once, so a later startTimer builds a
// new QTimer.
void QtPlatform::stopTimer(Timer& timer) {
  auto it = timers_.find(&timer);
  if (it == timers_.end()) return;
  it->second->stop();
  // Deleted later: stopTimer may run inside that QTimer's own timeout.
  it->second->deleteLater();
  timers_.erase(it);
}

// Processes pending events at most once every 20 ms: a loop that calls this every 5 ms lets events
// through on about one call in four.
void QtPlatform::pumpEvents() {
  if (sincePump_.elapsed() < 20) return;
  QCoreApplication::processEvents();
  sincePump_.restart();
}

int QtPlatform::runMessageLoop() { return QApplication::exec(); }

void QtPlatform::quit(int exitCode) { QCoreApplication::exit(exitCode); }

// Replaces any earlier watch of the same descriptor. A negative descriptor or an empty callback
// only removes the old one, which is disabled at once so it sends no more signals and is deleted
// later by the event loop.
void QtPlatform::watchReadable(int fd, std::function<void()> ready) {
  if (auto it = watched_.find(fd); it != watched_.end()) {
    it->second->setEnabled(false);
    it->second->deleteLater();
    watched_.erase(it);
  }
  if (fd < 0 || !ready) return;
  auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
  QObject::connect(notifier, &QSocketNotifier::activated, [ready = std::move(ready)] { RunReporting(ready); });
  watched_[fd] = notifier;
}

// A form without a view returns at once and runs nothing.
void QtPlatform::runModal(Form& form) {
  if (form.View) form.View->runModal();
}

// Maps the platform's button sets and kinds onto QMessageBox and blocks until it closes. An empty
// caption gets a default title, and any result other than Ok, Yes or No, such as closing the box,
// counts as Cancel.
Answer QtPlatform::messageBox(const std::string& text, const std::string& caption, Buttons buttons,
                              MessageKind kind) {
  QMessageBox box(DialogOwner());
  KeepInFront(box, box.parentWidget());
  box.setText(QString::fromStdString(text));
  box.setWindowTitle(QString::fromStdString(caption.empty() ? std::string("Zarno") : caption));
  switch (kind) {
    case MessageKind::Information: box.setIcon(QMessageBox::Information); break;
    case MessageKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageKind::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageKind::Question: box.setIcon(QMessageBox::Question); break;
  }
  switch (buttons) {
    case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
  }
  switch (box.exec()) {
    case QMessageBox::Ok: return idOk;
    case QMessageBox::Yes: return idYes;
    case QMessageBox::No: return idNo;
    default: return idCancel;
  }
}

// Pairs the parts two by two as a description and its patterns, splits the patterns on semicolons
// and joins them with spaces: "Images|*.png;*.bmp|Odd" becomes "Images (*.png *.bmp)", and the
// unpaired last part is dropped.
QString QtFilter(const std::string& filter) {
  QStringList parts = QString::fromStdString(filter).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2)
    out << parts[i] + " (" + parts[i + 1].split(';', Qt::SkipEmptyParts).join(' ') + ")";
  return out.join(";;");
}

// With no file name the start is the folder alone; an absolute name, or a name with no folder,
// stands as given; otherwise the two are joined with a slash.
static QString StartPath(const FileDialog& d) {
  QString dir = QString::fromStdString(d.InitialDir);
  if (d.FileName.empty()) return dir;
  QString name = QString::fromStdString(d.FileName);
  return QFileInfo(name).isAbsolute() || dir.isEmpty() ? name : dir + "/" + name;
}

// Serves both open and save. When the user accepts, it writes the chosen path and filter into the
// record and returns true; on a cancel or an empty selection it changes nothing and returns false.
static bool RunFileDialog(FileDialog& d, bool save) {
  const QString filter = QtFilter(d.Filter);
  const QStringList filters = filter.split(";;");
  QFileDialog dialog(DialogOwner(), QString::fromStdString(d.Title), StartPath(d), filter);
  KeepInFront(dialog, dialog.parentWidget());
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // Every caller asks its own replace question: one question, not two.
  if (save) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  // FilterIndex counts from 1: 2 selects the second name filter, and a value out of range keeps
  // the dialog's default.
  if (d.FilterIndex >= 1 && d.FilterIndex <= filters.size()) dialog.selectNameFilter(filters[d.FilterIndex - 1]);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  QString name = dialog.selectedFiles().front();
  if (name.isEmpty()) return false;
  // A saved name with no suffix gets DefaultExt, so "report" with "txt" becomes "report.txt"; a
  // name that already has any suffix keeps it.
  if (save && !d.DefaultExt.empty() && QFileInfo(name).suffix().isEmpty())
    name += "." + QString::fromStdString(d.DefaultExt);
  d.FileName = name.toStdString();
  // Writes back the chosen filter as a number counting from 1; if its text is not in the list,
  // FilterIndex keeps its old value.
  const int index = filters.indexOf(dialog.selectedNameFilter());
  if (index >= 0) d.FilterIndex = index + 1;
  return true;
}

bool QtPlatform::openFileDialog(FileDialog& dialog) { return RunFileDialog(dialog, false); }
bool QtPlatform::saveFileDialog(FileDialog& dialog) { return RunFileDialog(dialog, true); }

// Returns an empty string when the dialog is cancelled.
std::string QtPlatform::chooseFolder(const std::string& startFolder) {
  QFileDialog dialog(DialogOwner(), QString(), QString::fromStdString(startFolder));
  KeepInFront(dialog, dialog.parentWidget());
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front().toStdString();
}

// Leaves color unchanged and returns false on a cancel or when the dialog gives no valid colour.
bool QtPlatform::chooseColor(Color& color) {
  QColorDialog dialog(ToQColor(color), DialogOwner());
  KeepInFront(dialog, dialog.parentWidget());
  if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid()) return false;
  color = FromQColor(dialog.selectedColor());
  return true;
}

bool QtPlatform::chooseFont(Font& font) {
  // Heights are pixels, as the fonts' users draw with them; the dialog
  // offers points at the screen's resolution.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
  QFont initial(QString::fromStdString(font.Name));
  // A zero Height keeps the family's default size, and the sign is dropped, so -16 and 16 both
  // open at 16 pixels.
  if (font.Height != 0) initial.setPixelSize(std::abs(font.Height));
  initial.setBold(font.Bold);
  initial.setItalic(font.Italic);
  initial.setUnderline(font.Underline);
  initial.setStrikeOut(font.StrikeOut);
  QFontDialog dialog(initial, DialogOwner());
  KeepInFront(dialog, dialog.parentWidget());
  if (dialog.exec() != QDialog::Accepted) return false;
  const QFont chosen = dialog.selectedFont();
  font.Name = chosen.family().toStdString();
  // A size given in points is turned into pixels at the screen's resolution: 12 pt at 96 dpi gives
  // 12 × 96 / 72 = 16. The result is stored negative and at least 1, so 16 becomes -16.
  const int pixels = chosen.pixelSize() > 0 ? chosen.pixelSize()
                                            : static_cast<int>(std::lround(chosen.pointSizeF() * dpi / 72.0));
  font.Height = -std::max(1, pixels);
  font.Bold = chosen.bold();
  font.Italic = chosen.italic();
  font.Underline = chosen.underline();
  font.StrikeOut = chosen.strikeOut();
  return true;
}

// Passes the path as a local file URL to the desktop's default handler and returns whether that
// handler accepted it.
bool QtPlatform::openInShell(const std::string& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

// Starts the program detached, with each argument passed as its own item and not through a shell;
// returns false if it could not start.
bool QtPlatform::startProgram(const std::string& program, const std::vector<std::string>& args) {
  QStringList list;
  for (const auto& a : args) list << QString::fromStdString(a);
  return QProcess::startDetached(QString::fromStdString(program), list);
}

// Uses the input method's locale first. When there is no input method, or its locale names no
// language, it uses the first non-empty variable of LC_ALL, LC_MESSAGES and LANG, and returns 0
// when none of them is set.
std::uint32_t QtPlatform::keyboardLayoutId() {
  QLocale input = QGuiApplication::inputMethod() ? QGuiApplication::inputMethod()->locale() : QLocale::c();
  if (input.language() != QLocale::C && input.language() != QLocale::AnyLanguage)
    return LayoutIdForLanguage(input.name().toStdString());
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return LayoutIdForLanguage(v);
  }
  return 0;
}

std::optional<std::string> QtPlatform::versionValue(const std::string& key) { return BuiltInVersionValue(key); }

}  // namespace ui::qt
