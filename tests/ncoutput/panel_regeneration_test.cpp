#include "ncoutput/panel_regeneration.h"

#include <gtest/gtest.h>

#include "support/world.h"

namespace panel_regeneration_test {

// A generator that records that it ran.
struct Recorder {
  std::vector<std::string> calls;
  nc::GeneratorSet Set() {
    auto make = [this](std::string name) {
      return [this, name](const nc::GeneratorInput&) {
        calls.push_back(name);
        return nc::GeneratorResult{{name}, "", name == "tnc" ? "h" : "nc", {}};
      };
    };
    return {make("turning"), make("tnc"), make("milling")};
  }
};

TEST(NcPanel, DispatchByProjectTypeAndPostProcessor) {
  using P = nc::PostProcessor;
  struct Case {
    int type;
    P control;
    const char* generator;  // "" for none
  } cases[] = {
      {2, P::Fanuc, "turning"},       {2, P::Siemens840C, "turning"}, {2, P::Siemens840D, "turning"},
      {2, P::Tnc410, ""},             {2, P::Tnc530, ""},             {2, P::None, ""},
      {3, P::Fanuc, "milling"},       {3, P::Siemens840C, "milling"}, {3, P::Siemens840D, "milling"},
      {3, P::Tnc410, "tnc"},          {3, P::Tnc426, "tnc"},          {3, P::Tnc530, "tnc"},
      {3, P::None, ""},               {0, P::Fanuc, ""},              {0, P::Tnc426, ""},
  };
  for (const auto& c : cases) {
    Recorder r;
    nc::GeneratorInput in;
    in.ProjectType = c.type;
    in.Control = c.control;
    const auto panel = nc::RegenerateProgram(true, "", in, r.Set(), "Not generated:");
    const std::string want = c.generator;
    SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(static_cast<int>(c.control)));
    if (want.empty()) {
      EXPECT_TRUE(r.calls.empty());
      EXPECT_TRUE(panel.Text.empty());
      EXPECT_FALSE(panel.SaveEnabled);
      EXPECT_FALSE(panel.CreateEnabled);
    } else {
      EXPECT_EQ(r.calls, std::vector<std::string>{want});
      EXPECT_EQ(panel.Text, std::vector<std::string>{want});
      EXPECT_TRUE(panel.SaveEnabled);
      EXPECT_TRUE(panel.CreateEnabled);
    }
    EXPECT_EQ(panel.Caption, "");
  }
}

TEST(NcPanel, NoProgramAfterAFailedRunAndARefusalIsShownAndRowsLeftOutAreNamed) {
  Recorder r;
  nc::GeneratorInput in;
  in.ProjectType = 3;
  in.Control = nc::PostProcessor::Tnc426;
  // A failed run: no generator runs, the text is empty, the error stays.
  auto panel = nc::RegenerateProgram(false, "LABEL=5 / Bohrung ?", in, r.Set(), "Not generated:");
  EXPECT_TRUE(r.calls.empty());
  EXPECT_TRUE(panel.Text.empty());
  EXPECT_FALSE(panel.SaveEnabled);
  EXPECT_EQ(panel.Caption, "LABEL=5 / Bohrung ?");
  EXPECT_EQ(panel.Refusals, "") << "a failed run made no program that left anything out";

  // A generator that refuses: empty text, the reason in the caption.
  nc::GeneratorSet refusing;
  refusing.Tnc = [](const nc::GeneratorInput&) { return nc::GeneratorResult{{"0 BEGIN PGM 0 MM"}, "CZ1", "h", {}}; };
  panel = nc::RegenerateProgram(true, "", in, refusing, "Not generated:");
  EXPECT_TRUE(panel.Text.empty());
  EXPECT_FALSE(panel.SaveEnabled);
  EXPECT_EQ(panel.Caption, "Not generated: CZ1 ?");
  EXPECT_EQ(panel.Refusals, panel.Caption);

  // A program made without rows it left out: the program of the others,
  // each row left out named once in the caption.
  nc::GeneratorSet leaving;
  leaving.Tnc = [](const nc::GeneratorInput&) {
    return nc::GeneratorResult{{"0 BEGIN PGM 0 MM"}, "", "h",
                               {"Row not machined: LABEL=1 / P: 1: L4 < D6",
                                "Row not machined: LABEL=2 / Q: 2: R2 < R3"}};
  };
  panel = nc::RegenerateProgram(true, "", in, leaving, "Not generated:");
  EXPECT_EQ(panel.Text, std::vector<std::string>{"0 BEGIN PGM 0 MM"});
  EXPECT_TRUE(panel.SaveEnabled);
  EXPECT_EQ(panel.Caption,
            "Row not machined: LABEL=1 / P: 1: L4 < D6 | Row not machined: LABEL=2 / Q: 2: R2 < R3");
  EXPECT_EQ(panel.Refusals, panel.Caption);
}

TEST(NcPanel, CheckAllSetsTheEightFormatOptionsOnly) {
  for (bool on : {true, false}) {
    nc::OptionsT o;
    o.Reg = !on;
    o.G33 = on;
    nc::CheckAllOptions(o, on);
    for (bool v : {o.Index, o.Info, o.Block, o.Date, o.Liste, o.Group, o.Process, o.Tool}) EXPECT_EQ(v, on);
    EXPECT_EQ(o.Reg, !on);
    EXPECT_EQ(o.G33, on);
    EXPECT_EQ(o.Depart, true);
    EXPECT_EQ(o.M0, true);
  }
}

TEST(NcPanel, OptionDefaults) {
  const nc::OptionsT o;
  EXPECT_EQ(o.Len, "0");
  EXPECT_EQ(o.DepartHeight, "200");
  EXPECT_EQ(o.Rapid, "2000");
  EXPECT_TRUE(o.Depart && o.M0 && o.Tool && o.Process);
  EXPECT_FALSE(o.M8 || o.Plan || o.Index || o.Info || o.Block || o.Date || o.Liste || o.Group || o.Reg || o.G33);
}

TEST(NcPanel, SurfaceMarkForANonZeroCz0) {
  struct Case {
    std::vector<std::string> cells;
    const char* mark;
  } cases[] = {
      {{"", "0", " 0.0 "}, ""}, {{"", "-2"}, "!"}, {{"0 5"}, ""}, {{"x"}, ""}, {{"0,5"}, "!"}, {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(nc::SurfaceMark(c.cells), c.mark);
}

TEST(NcPanel, ProgramNameFromTheProjectFile) {
  TempFolder dir;
  WriteFile(dir.path("hh.h.zo"), "x");
  WriteFile(dir.path("Part 7.zo"), "x");
  EXPECT_EQ(nc::ProgramNameOf(dir.path("hh.h.zo")), "hh.h");
  EXPECT_EQ(nc::ProgramNameOf(dir.path("Part 7.zo")), "Part 7");
  EXPECT_EQ(nc::ProgramNameOf(dir.path("missing.zo")), "");
  EXPECT_EQ(nc::ProgramNameOf(dir.path("")), "");
  EXPECT_EQ(nc::ProgramNameOf(""), "");
}

}  // namespace panel_regeneration_test
