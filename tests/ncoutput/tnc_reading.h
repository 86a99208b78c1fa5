#pragma once
// A TNC program as its control runs it, for the tests that read the
// programs back (the project's own NC reader reads ISO programs only): the
// main program to its M30, each label subprogram run where CALL LBL calls
// it, and the Q parameters as the FN0 lines before set them.
#include <charconv>
#include <cstddef>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tnctest {

// The words of a block after its block number; a cycle's parameter line
// ("  Q204=20 ;2. SICHERHEITS-ABST. ~") has none and keeps all its words.
inline std::vector<std::string> WordsOf(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  if (!words.empty() && !words.front().empty() && words.front()[0] >= '0' && words.front()[0] <= '9')
    words.erase(words.begin());
  return words;
}

class Walk {
public:
  explicit Walk(const std::vector<std::string>& lines) : blocks_(1) {
    for (const std::string& raw : lines) {
      const std::vector<std::string> words = WordsOf(raw);
      if (words.empty() || words[0] == ";") continue;
      if (words[0] == "LBL" && words.size() == 2) {
        if (words[1] == "0") continue;
        labels_[words[1]] = blocks_.size();
        blocks_.emplace_back();
      }
      blocks_.back().push_back({words, raw});
    }
  }

  // The number a word's text stands for, with its sign: a Q parameter's
  // value or the number written.
  double Value(std::string_view text) const {
    double sign = 1;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
      sign = text[0] == '-' ? -1 : 1;
      text.remove_prefix(1);
    }
    if (text.starts_with("Q")) {
      const auto q = q_.find(std::string(text));
      return sign * (q == q_.end() ? 0 : q->second);
    }
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return sign * v;
  }

  // Runs the program: visit(words, line) for every block but the label
  // marks, the calls and the FN0 lines, which the walk follows itself.
  template <class Visit>
  void Run(Visit&& visit) {
    Run(0, visit);
  }

private:
  struct Block {
    std::vector<std::string> words;
    std::string line;
  };

  template <class Visit>
  void Run(std::size_t block, Visit& visit) {
    for (const Block& b : blocks_[block]) {
      const std::vector<std::string>& w = b.words;
      if (w[0] == "M30") return;
      if (w[0] == "LBL") continue;
      if (w[0] == "FN0:" && w.size() > 1) {
        const std::size_t equal = w[1].find('=');
        q_[w[1].substr(0, equal)] = Value(std::string_view(w[1]).substr(equal + 1));
      } else if (w[0] == "CALL" && w.size() > 2 && w[1] == "LBL") {
        if (const auto label = labels_.find(w[2]); label != labels_.end()) Run(label->second, visit);
      } else {
        visit(w, b.line);
      }
    }
  }

  std::vector<std::vector<Block>> blocks_;
  std::map<std::string, std::size_t> labels_;
  std::map<std::string, double> q_;
};

}  // namespace tnctest
