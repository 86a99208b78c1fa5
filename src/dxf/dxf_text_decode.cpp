#include "dxf/dxf_text_decode.h"

#include "core/text.h"

namespace dxf {

namespace {

constexpr std::string_view kDegreeSign = "\u00B0";
constexpr std::string_view kPlusMinus = "\u00B1";

std::string_view Diameter(std::int32_t codePage) {
  if (codePage == 1251) return "\u0444";
  if (codePage == 1252) return "D";
  return "\u00D8";
}

bool EndsWithCode(std::string_view s, std::string_view code) {
  return s.size() >= code.size() && text::EqualsIgnoreCaseAscii(s.substr(s.size() - code.size()), code);
}

// The spare buffer emptied for a pass to write its result into before it
// swaps it with the text: the passes of a decoding take turns with two
// buffers, since fresh memory for every pass made a long text cost more
// than its length.
std::string& Emptied(std::string& spare, std::size_t size) {
  spare.clear();
  spare.reserve(size);
  return spare;
}

std::size_t Find(std::string_view s, std::string_view code, std::size_t from = 0) {
  if (code.size() > s.size()) return std::string_view::npos;
  for (std::size_t i = from; i + code.size() <= s.size(); ++i)
    if (text::EqualsIgnoreCaseAscii(s.substr(i, code.size()), code)) return i;
  return std::string_view::npos;
}

// Every occurrence of the code replaced, as if the first one were replaced
// until none is left. A deletion can join the text around it into a new
// occurrence, which the tail of the output catches; the replacements here
// never form a code of their own kind.
void ReplaceAll(std::string& s, std::string& spare, std::string_view code, std::string_view by) {
  if (Find(s, code) == std::string::npos) return;
  std::string& out = Emptied(spare, s.size());
  if (by.empty()) {
    for (char c : s) {
      out.push_back(c);
      if (EndsWithCode(out, code)) out.resize(out.size() - code.size());
    }
  } else {
    for (std::size_t i = 0; i < s.size();) {
      if (s.size() - i >= code.size() && text::EqualsIgnoreCaseAscii(std::string_view(s).substr(i, code.size()), code)) {
        out += by;
        i += code.size();
      } else {
        out.push_back(s[i++]);
      }
    }
  }
  s.swap(out);
}

// Deletes every code from its first characters up to the first ";" after
// them, as long as such a ";" follows. With lastAlone, a code that is the
// text's last character goes alone.
void DeleteToSemicolon(std::string& s, std::string& spare, std::string_view code, bool lastAlone = false) {
  std::string& out = Emptied(spare, s.size());
  for (std::size_t i = 0; i < s.size();) {
    const char c = s[i++];
    out.push_back(c);
    if (!EndsWithCode(out, code)) continue;
    const std::size_t end = s.find(';', i);
    if (end == std::string::npos) {
      std::string_view rest(s.data() + i, s.size() - i);
      if (lastAlone && rest.empty()) out.resize(out.size() - code.size());
      if (lastAlone && rest.ends_with(code)) rest.remove_suffix(code.size());
      out.append(rest);
      break;
    }
    out.resize(out.size() - code.size());
    i = end + 1;
  }
  s.swap(out);
}

// Replaces the first occurrence of the code; false when there is none.
bool ReplaceFirst(std::string& s, std::string_view code, std::string_view by) {
  const std::size_t at = Find(s, code);
  if (at == std::string::npos) return false;
  s.replace(at, code.size(), by);
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "\U+" and four hex digits become their character, the diameter signs the
// drawing's diameter character. Codes of no character stay as text.
void UnicodeEscapes(std::string& s, std::string& spare, std::string_view diameter) {
  if (Find(s, "\\U+") == std::string::npos) return;
  std::string& out = Emptied(spare, s.size());
  for (std::size_t i = 0; i < s.size();) {
    if (s.size() - i >= 7 && s[i] == '\\' && text::UpperAscii(s[i + 1]) == 'U' && s[i + 2] == '+') {
      char32_t cp = 0;
      bool hex = true;
      for (std::size_t k = 3; k < 7 && hex; ++k) {
        const int d = HexDigit(s[i + k]);
        hex = d >= 0;
        cp = cp * 16 + static_cast<char32_t>(d);
      }
      if (hex && cp != 0 && (cp < 0xD800 || cp > 0xDFFF)) {
        if (cp == 0xD8 || cp == 0x2205)
          out += diameter;
        else
          text::AppendUtf8(out, cp);
        i += 7;
        continue;
      }
    }
    out.push_back(s[i++]);
  }
  s.swap(out);
}

// The first "\S", "^" and ";": a stacked fraction's parts.
void StackedFraction(std::string& s, DecodedText& d) {
  const std::size_t stack = Find(s, "\\S");
  if (stack == std::string::npos) return;
  const std::size_t caret = s.find('^', stack + 2);
  if (caret == std::string::npos) return;
  const std::size_t end = s.find(';', caret + 1);
  d.UpperText = std::string(s, stack + 2, caret - stack - 2);
  d.LowerText = text::UpperText(std::string_view(s).substr(caret + 1, end == std::string::npos ? std::string::npos
                                                                                                 : end - caret - 1));
  if (const std::size_t align = Find(s, "\\A1"); align != std::string::npos)
    s.erase(align, text::ByteIndex(std::string_view(s).substr(align), 4));
  const std::size_t from = Find(s, "\\S");
  if (const std::size_t semi = from == std::string::npos ? from : s.find(';', from); semi != std::string::npos)
    s.erase(from, semi - from + 1);
}

}  // namespace

DecodedText DecodeFormattedText(std::string_view input, std::int32_t codePage) {
  DecodedText d;
  std::string s(input), spare;
  const std::string_view diameter = Diameter(codePage);

  DeleteToSemicolon(s, spare, "\\C");
  if (const std::size_t h = Find(s, "\\H"); h != std::string::npos)
    if (const std::size_t semi = s.find(';', h + 2); semi != std::string::npos) s.erase(h, semi - h + 1);
  StackedFraction(s, d);
  UnicodeEscapes(s, spare, diameter);
  if (s.find('&') != std::string::npos) {
    ReplaceAll(s, spare, "&C", diameter);
    ReplaceAll(s, spare, "&B", kDegreeSign);
    ReplaceAll(s, spare, "&E", "x");
    ReplaceAll(s, spare, "&D", kPlusMinus);
  }
  if (s.find("%%") != std::string::npos) {
    ReplaceAll(s, spare, "%%U", "");
    ReplaceAll(s, spare, "%%\u00B0", kDegreeSign);
    ReplaceAll(s, spare, "%%C", diameter);
    ReplaceAll(s, spare, "%%D", kDegreeSign);
    ReplaceAll(s, spare, "%%P", kPlusMinus);
  }
  if (ReplaceFirst(s, "\\FGDT;N", diameter)) ReplaceAll(s, spare, "\\FGDT;", "");
  if (ReplaceFirst(s, "\\FGDT;~", kDegreeSign)) ReplaceAll(s, spare, "\\FGDT;", "");
  ReplaceAll(s, spare, "\\FGDT", kPlusMinus);
  if (s == "n") s = diameter;
  if (codePage == 1252) ReplaceAll(s, spare, "\u00F8", diameter);
  for (std::string_view code : {"`", "{", "}", "\\L"}) ReplaceAll(s, spare, code, "");
  // A ";" ends the code its backslash starts; any other is a character of
  // the text ("M6;M8", "10;20").
  DeleteToSemicolon(s, spare, "\\", true);

  d.Text = std::string(text::Trim(s));
  d.UpperText = std::string(text::Trim(d.UpperText));
  d.LowerText = std::string(text::Trim(d.LowerText));
  return d;
}

}  // namespace dxf
