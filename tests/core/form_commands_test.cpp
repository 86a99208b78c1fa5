#include "core/form_commands.h"

#include <gtest/gtest.h>

#include "core/daten_form.h"
#include "support/world.h"
#include "ui/testing/test_platform.h"

using ui::testing::RecordingView;

namespace form_commands_test {

// A form that logs the commands it receives.
class Probe : public ui::Form {
public:
  Probe(std::string name, std::vector<std::string>& log) : ui::Form(std::move(name)), log_(log) {}
  void HandleFormCommand(int code) override {
    log_.push_back(ClassName() + ":" + std::to_string(code) + ":" + Application.HintText);
    if (OnCommand) OnCommand();
  }
  std::function<void()> OnCommand;

private:
  std::vector<std::string>& log_;
};

TEST(FormCommands, ExtensionMap) {
  struct Case {
    const char* file;
    int code;
  } cases[] = {
      {"/p/part.step", 600}, {"/p/PART.STEP", 600}, {"a.Stp", 500},   {"mesh.stl", 400}, {"plan.DXF", 300},
      {"job.zo", 100},       {"job.ZO", 100},       {"job.zoo", 0},   {"notes.txt", 0},  {"noext", 0},
      {"", 0},               {"x.step.txt", 0},     {"dir.dxf/a.nc", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(FormCommandForExtension(c.file), c.code) << c.file;
}

TEST(FormCommands, BroadcastReachesEveryFormOnceMostRecentlyActivatedFirst) {
  World world;
  auto& daten = world.create<TFormaDaten>();
  std::vector<std::string> log;
  Probe a("A", log), b("B", log), c("C", log);
  for (ui::Form* f : {static_cast<ui::Form*>(&a), static_cast<ui::Form*>(&b), static_cast<ui::Form*>(&c)})
    Application.Forms.add(*f);

  daten.BroadcastToForms(FormCommand, CmdRedraw);
  EXPECT_EQ(log, (std::vector<std::string>{"A:20:", "B:20:", "C:20:"}));

  log.clear();
  Application.activated(c);
  daten.BroadcastToForms(FormCommand, CmdRefresh);
  EXPECT_EQ(log, (std::vector<std::string>{"C:0:", "A:0:", "B:0:"}));

  // A receiver that focuses a later form neither gets the command twice nor
  // keeps that form from getting it.
  log.clear();
  RecordingView viewB(b);
  a.OnCommand = [&] { b.SetFocus(); };
  daten.BroadcastToForms(FormCommand, CmdProjectModified);
  EXPECT_EQ(log, (std::vector<std::string>{"C:10:", "A:10:", "B:10:"}));
  EXPECT_EQ(Application.Forms.forms().front(), &b);

  log.clear();
  daten.BroadcastToForms(99, CmdRefresh);  // not a form command
  EXPECT_TRUE(log.empty());
}

TEST(FormCommands, ReceiversReadThePathThatTheSenderClearsAfterwards) {
  World world;
  auto& daten = world.create<TFormaDaten>();
  std::vector<std::string> log;
  Probe a("A", log), b("B", log);
  Application.Forms.add(a);
  Application.Forms.add(b);
  Application.HintText = "/p/x.dxf";
  daten.BroadcastToForms(FormCommand, CmdOpenDxf);
  Application.HintText.clear();
  EXPECT_EQ(log, (std::vector<std::string>{"A:300:/p/x.dxf", "B:300:/p/x.dxf"}));

  log.clear();
  SendFormCommand(b, CmdOpenStl, "/p/m.stl");
  EXPECT_EQ(log, std::vector<std::string>{"B:400:/p/m.stl"});
  EXPECT_EQ(Application.HintText, "");
}

}  // namespace form_commands_test
