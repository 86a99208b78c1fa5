/*
 * Keeps the one platform that the toolkit's free functions reach through platform(), with a
 * do-nothing platform in its place until a backend sets itself and again after
 * setPlatform(nullptr). runModal clears the form's ModalResult before the platform's run and
 * returns whatever the platform left there. LayoutIdForLanguage maps a language code onto the ids
 * that keyboardLayoutId reports.
 */
#include "ui/platform.h"

#include "ui/form.h"
#include "ui/timer.h"

namespace ui {
namespace {

class NullPlatform final : public Platform {
public:
  void startTimer(Timer&, int) override {}
  void stopTimer(Timer&) override {}
  void pumpEvents() override {}
  int runMessageLoop() override { return 0; }
  void quit(int) override {}
  void watchReadable(int, std::function<void()>) override {}
  // With nothing to show, a modal run ends at once as cancelled.
  void runModal(Form& form) override { form.ModalResult = mrCancel; }
  Answer messageBox(const std::string&, const std::string&, Buttons buttons, MessageKind) override {
    // A box with only Ok answers idOk; every other set of buttons, Yes/No included, answers
    // idCancel.
    return buttons == Buttons::Ok ? idOk : idCancel;
  }
  bool openFileDialog(FileDialog&) override { return false; }
  bool saveFileDialog(FileDialog&) override { return false; }
  std::string chooseFolder(const std::string&) override { return {}; }
  bool chooseColor(Color&) override { return false; }
  bool chooseFont(Font&) override { return false; }
  bool openInShell(const std::string&) override { return false; }
  bool startProgram(const std::string&, const std::vector<std::string>&) override { return false; }
  std::uint32_t keyboardLayoutId() override { return 0; }
  std::optional<std::string> versionValue(const std::string&) override { return std::nullopt; }
};

// The platform that ui::platform() gives everywhere: the toolkit layer is
// reached from code that holds no window and no form. The Qt backend and
// the test backend set themselves here while they live.
NullPlatform nullPlatform;
// Never null: setPlatform replaces nullptr with nullPlatform.
Platform* current = &nullPlatform;

}  // namespace

void setPlatform(Platform* p) { current = p ? p : &nullPlatform; }
Platform& platform() { return *current; }

int runModal(Form& form) {
  // Cleared first, so a platform that never sets ModalResult returns mrNone rather than an earlier
  // run's result.
  form.ModalResult = mrNone;
  platform().runModal(form);
  return form.ModalResult;
}

std::uint32_t LayoutIdForLanguage(const std::string& code) {
  // Only the part before the first of "_-.@" counts, so "de_DE.UTF-8" gives "de"; with none of
  // them the whole code is kept, and an empty code gives "", which maps to 0.
  std::string lang = code.substr(0, code.find_first_of("_-.@"));
  // Lower-cases ASCII letters by hand, independent of the C locale, so "EN" matches "en".
  for (char& c : lang) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (lang == "de") return 0x04070407;
  if (lang == "en") return 0x04090409;
  if (lang == "ru") return 0x04190419;
  return 0;
}

}  // namespace ui
