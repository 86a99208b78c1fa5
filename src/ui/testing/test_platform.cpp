/*
 * Stands in for the platform in tests and installs itself as the current one when built. Armed
 * timers sit in a map with their due time and arming order, and only advance() fires them. Pumps,
 * message loops and modal runs each use up queued scripts. Dialogs take queued answers in order
 * and log every question in AskedLog. Before loops and pumps, watched descriptors are polled
 * without waiting, and expectAllUsed checks at the end that the queues were drained.
 */
#include "ui/testing/test_platform.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>

#include "ui/timer.h"

namespace ui::testing {

TestPlatform::TestPlatform() { setPlatform(this); }

// Clears the current platform only while it is still this one, so a platform set after this one
// stays in place.
TestPlatform::~TestPlatform() {
  if (&platform() == this) setPlatform(nullptr);
}

void TestPlatform::startTimer(Timer& timer, int intervalMs) {
  // A negative interval counts as zero. Re-arming a timer replaces its due time and gives it a new
  // order number, which settles ties between equal due times in arming order.
  timers_[&timer] = {Now + std::max(intervalMs, 0), order_++};
}

void TestPlatform::stopTimer(Timer& timer) { timers_.erase(&timer); }

bool TestPlatform::timerArmed(const Timer& timer) const {
  return timers_.count(const_cast<Timer*>(&timer)) > 0;
}

// Each pass finds the earliest timer due at or before end and moves the clock to its due time
// before firing it. A tick that re-arms is therefore scheduled from that moment: with Now 0,
// advance(100) and a timer due at 30 that re-arms for 50, it fires again at 80.
void TestPlatform::advance(int ms) {
  deliverReadable();
  const long long end = Now + ms;
  for (;;) {
    auto next = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      if (it->second.at > end) continue;
      if (next == timers_.end() || it->second.at < next->second.at ||
          (it->second.at == next->second.at && it->second.order < next->second.order))
        next = it;
    }
    if (next == timers_.end()) break;
    Timer* timer = next->first;
    Now = next->second.at;
    // The entry must go before fire: a tick that re-arms the same timer adds a fresh entry, which
    // erasing afterwards would remove.
    timers_.erase(next);
    timer->fire();
  }
  // The clock ends at end even when the last timer fired earlier or none was due.
  Now = end;
}

// A second script for the same pump number replaces the first.
void TestPlatform::onPump(int pumpNumber, std::function<void()> script) {
  pumpScripts_[pumpNumber] = std::move(script);
}

void TestPlatform::onMessageLoop(std::function<void()> script) { loopScripts_.push_back(std::move(script)); }

int TestPlatform::runMessageLoop() {
  ++LoopRuns;
  // Reset first, so only a quit from this run's script or from a readable watcher counts as ending
  // it.
  QuitRequested = false;
  if (!loopScripts_.empty()) {
    auto script = std::move(loopScripts_.front());
    loopScripts_.pop_front();
    script();
  }
  deliverReadable();
  if (QuitRequested) return QuitCode;
  ADD_FAILURE() << "the message loop was not ended";
  return -1;
}

void TestPlatform::quit(int exitCode) {
  QuitRequested = true;
  QuitCode = exitCode;
}

void TestPlatform::watchReadable(int fd, std::function<void()> ready) {
  // A negative descriptor or an empty callback removes the watch on fd instead.
  if (fd < 0 || !ready) watched_.erase(fd);
  else watched_[fd] = std::move(ready);
}

void TestPlatform::deliverReadable() {
  // A watcher may change the watch list; look afresh after each call. A
  // watcher that never reads would keep its descriptor readable: give up.
  for (int round = 0, delivered = 1; delivered && round < 1000; ++round) {
    delivered = 0;
    for (auto& [fd, ready] : watched_) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 0) == 1 && (p.revents & POLLIN)) {
        // The watcher runs from a copy because it may erase or replace its own entry. Breaking out
        // right after avoids walking a map it changed.
        auto call = ready;
        call();
        delivered = 1;
        break;
      }
    }
  }
}

void TestPlatform::pumpEvents() {
  deliverReadable();
  // Counted before the lookup, so a script for pump 1 runs at the first pump. The script is taken
  // out of the map before it runs, so it can register or pump again without running itself.
  ++PumpCount;
  auto it = pumpScripts_.find(PumpCount);
  if (it == pumpScripts_.end()) return;
  auto script = std::move(it->second);
  pumpScripts_.erase(it);
  script();
}

void TestPlatform::expectModal(std::function<void(Form&)> script) { modalScripts_.push_back(std::move(script)); }

void TestPlatform::runModal(Form& form) {
  ++ModalRuns;
  // Without a script the form is never shown and ends as cancelled.
  if (modalScripts_.empty()) {
    ADD_FAILURE() << "modal run of " << form.ClassName() << " without a script";
    form.ModalResult = mrCancel;
    return;
  }
  auto script = std::move(modalScripts_.front());
  modalScripts_.pop_front();
  form.Show();
  script(form);
  // Each scripted run leaves the form hidden, whether or not the script closed it.
  if (form.Visible()) form.Hide();
}

void TestPlatform::answerMessage(Answer answer) { messages_.push_back(answer); }
void TestPlatform::answerFile(std::string fileName, int filterIndex) {
  files_.emplace_back(std::move(fileName), filterIndex);
}
void TestPlatform::answerFolder(std::string folder) { folders_.push_back(std::move(folder)); }
void TestPlatform::answerColor(std::optional<Color> color) { colors_.push_back(color); }
void TestPlatform::answerFont(std::optional<Font> font) { fonts_.push_back(std::move(font)); }

Answer TestPlatform::messageBox(const std::string& text, const std::string& caption, Buttons buttons,
                                MessageKind) {
  AskedLog.push_back({"message", text, caption});
  if (messages_.empty()) {
    // A plain notice needs no answer; a question does.
    if (buttons == Buttons::Ok) return idOk;
    ADD_FAILURE() << "question without a scripted answer: " << text;
    // Any button set other than Ok and YesNo gets idCancel.
    return buttons == Buttons::YesNo ? idNo : idCancel;
  }
  Answer a = messages_.front();
  messages_.pop_front();
  return a;
}

bool TestPlatform::fileDialog(const char* kind, FileDialog& dialog) {
  // The initial folder is logged as the text and the title as the caption.
  AskedLog.push_back({kind, dialog.InitialDir, dialog.Title});
  if (files_.empty()) {
    ADD_FAILURE() << kind << " dialog without a scripted answer";
    return false;
  }
  auto [name, filter] = files_.front();
  files_.pop_front();
  // An empty name cancels and leaves the dialog as it was. A filter index of 0 or below keeps the
  // dialog's own FilterIndex.
  if (name.empty()) return false;
  dialog.FileName = name;
  if (filter > 0) dialog.FilterIndex = filter;
  return true;
}

bool TestPlatform::openFileDialog(FileDialog& dialog) { return fileDialog("open", dialog); }
bool TestPlatform::saveFileDialog(FileDialog& dialog) { return fileDialog("save", dialog); }

std::string TestPlatform::chooseFolder(const std::string& startFolder) {
  AskedLog.push_back({"folder", startFolder, ""});
  if (folders_.empty()) {
    ADD_FAILURE() << "folder dialog without a scripted answer";
    // An empty folder is also what a queued cancel returns.
    return {};
  }
  std::string f = folders_.front();
  folders_.pop_front();
  return f;
}

bool TestPlatform::chooseColor(Color& color) {
  // The current colour is logged as its number in text. On cancel or a missing answer the colour
  // is left unchanged.
  AskedLog.push_back({"color", std::to_string(color), ""});
  if (colors_.empty()) {
    ADD_FAILURE() << "colour dialog without a scripted answer";
    return false;
  }
  auto c = colors_.front();
  colors_.pop_front();
  if (!c) return false;
  color = *c;
  return true;
}

bool TestPlatform::chooseFont(Font& font) {
  AskedLog.push_back({"font", font.Name, ""});
  if (fonts_.empty()) {
    ADD_FAILURE() << "font dialog without a scripted answer";
    return false;
  }
  auto f = fonts_.front();
  fonts_.pop_front();
  if (!f) return false;
  font = *f;
  return true;
}

bool TestPlatform::openInShell(const std::string& path) {
  ShellOpened.push_back(path);
  // Every shell call is recorded, and the result is only what the test set in ShellSucceeds.
  return ShellSucceeds;
}

bool TestPlatform::startProgram(const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> call{program};
  call.insert(call.end(), args.begin(), args.end());
  ProgramsStarted.push_back(std::move(call));
  return ShellSucceeds;
}

std::optional<std::string> TestPlatform::versionValue(const std::string& key) {
  // Only keys that the test put into Version are found.
  auto it = Version.find(key);
  if (it == Version.end()) return std::nullopt;
  return it->second;
}

void TestPlatform::expectAllUsed() {
  // Pump scripts and watched descriptors are not part of this check.
  EXPECT_TRUE(modalScripts_.empty()) << modalScripts_.size() << " modal scripts left unused";
  EXPECT_TRUE(loopScripts_.empty()) << loopScripts_.size() << " message loop scripts left unused";
  EXPECT_TRUE(messages_.empty()) << messages_.size() << " message answers left unused";
  EXPECT_TRUE(files_.empty()) << files_.size() << " file answers left unused";
  EXPECT_TRUE(folders_.empty()) << folders_.size() << " folder answers left unused";
  EXPECT_TRUE(colors_.empty()) << colors_.size() << " colour answers left unused";
  EXPECT_TRUE(fonts_.empty()) << fonts_.size() << " font answers left unused";
}

}  // namespace ui::testing
