#pragma once
// A text that many records hold at once and none changes in place: a tool or
// process name that every program element of a run carries. One pointer
// wide; copying it shares the one text (a count, no new memory), so a list of
// a hundred thousand elements keeps its names once, not once per element.
// An empty text holds nothing at all.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

class SharedText {
public:
  SharedText() = default;
  SharedText(std::string_view text) : shared_(Make(text)) {}  // NOLINT: a text is taken as it stands
  SharedText(const std::string& text) : SharedText(std::string_view(text)) {}  // NOLINT
  SharedText(const char* text) : SharedText(std::string_view(text)) {}         // NOLINT
  SharedText(const SharedText& other) noexcept : shared_(other.shared_) { Hold(); }
  SharedText(SharedText&& other) noexcept : shared_(std::exchange(other.shared_, nullptr)) {}
  ~SharedText() { Release(); }

  SharedText& operator=(const SharedText& other) noexcept {
    if (shared_ != other.shared_) {
      Release();
      shared_ = other.shared_;
      Hold();
    }
    return *this;
  }
  SharedText& operator=(SharedText&& other) noexcept {
    if (this != &other) {
      Release();
      shared_ = std::exchange(other.shared_, nullptr);
    }
    return *this;
  }
  // A text equal to the one held keeps the one held: assigning the same name
  // to element after element makes nothing new.
  SharedText& operator=(std::string_view text) {
    if (view() != text) *this = SharedText(text);
    return *this;
  }
  SharedText& operator=(const std::string& text) { return *this = std::string_view(text); }
  SharedText& operator=(const char* text) { return *this = std::string_view(text); }

  const std::string& str() const { return shared_ ? shared_->text : Empty(); }
  std::string_view view() const { return str(); }
  operator const std::string&() const { return str(); }  // NOLINT: reads as the text it holds
  bool empty() const { return !shared_ || shared_->text.empty(); }
  std::size_t size() const { return str().size(); }
  const char* c_str() const { return str().c_str(); }
  void clear() {
    Release();
    shared_ = nullptr;
  }

  friend bool operator==(const SharedText& a, const SharedText& b) {
    return a.shared_ == b.shared_ || a.view() == b.view();
  }
  friend bool operator==(const SharedText& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const SharedText& a, const std::string& b) { return a.view() == b; }
  friend bool operator==(const SharedText& a, const char* b) { return a.view() == b; }
  friend std::string operator+(const SharedText& a, std::string_view b) {
    std::string s(a.str());
    s += b;
    return s;
  }
  friend std::string operator+(std::string_view a, const SharedText& b) {
    std::string s(a);
    s += b.view();
    return s;
  }
  friend std::ostream& operator<<(std::ostream& out, const SharedText& t) { return out << t.view(); }

private:
  struct Shared {
    std::atomic<std::uint32_t> holders{1};
    std::string text;
  };
  static const std::string& Empty() {
    static const std::string empty;
    return empty;
  }
  static Shared* Make(std::string_view text) {
    if (text.empty()) return nullptr;
    Shared* s = new Shared;
    s->text.assign(text);
    return s;
  }
  void Hold() const {
    if (shared_) shared_->holders.fetch_add(1, std::memory_order_relaxed);
  }
  void Release() {
    if (shared_ && shared_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete shared_;
  }

  Shared* shared_ = nullptr;
};
