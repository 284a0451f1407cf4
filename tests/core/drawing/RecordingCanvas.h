/*
 * Stands in for a real canvas in drawing tests: it draws nothing and turns drawing calls into
 * lines of text, kept in call order in the public calls vector. Tests compare these lines exactly
 * or pick them by prefix, so wording, separators and number format here are part of the expected
 * values. Text measuring is plain arithmetic on charWidth and lineHeight, which a test may change
 * before it draws.
 */
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/Canvas.h"

namespace kes::test {

inline std::string ColourName(Rgb c) {
  if (c == colours::Blue) return "blue";
  if (c == colours::Red) return "red";
  if (c == colours::Black) return "black";
  if (c == colours::Grey) return "grey";
  if (c == colours::White) return "white";
  std::ostringstream s;
  // The casts print the components as numbers; a byte-sized type would go to the stream as a
  // character.
  s << "rgb(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
  return s.str();
}

// Records every drawing call as one readable line. Text is measured as a fixed-pitch font:
// charWidth pixels per character of the widest line, lineHeight pixels per line.
class RecordingCanvas final : public ICanvas {
 public:
  RecordingCanvas(int width = 1153, int height = 865) : width_(width), height_(height) {}

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Clear() override { calls.push_back("Clear"); }
  void SetPixel(int x, int y, Rgb c) override { Add("SetPixel", {x, y}, c); }
  void CopyBlock(int sx, int sy, int w, int h, int dx, int dy) override {
    Add("CopyBlock", {sx, sy, w, h, dx, dy});
  }
  void KeepAsBackground() override { calls.push_back("KeepAsBackground"); }
  void RemoveBackground() override { calls.push_back("RemoveBackground"); }
  void Line(int x1, int y1, int x2, int y2, Rgb c) override { Add("Line", {x1, y1, x2, y2}, c); }
  void FillRect(int x1, int y1, int x2, int y2, Rgb c) override {
    Add("FillRect", {x1, y1, x2, y2}, c);
  }
  void OutlineRect(int x1, int y1, int x2, int y2, Rgb c) override {
    Add("OutlineRect", {x1, y1, x2, y2}, c);
  }
  void Disc(int cx, int cy, int r, Rgb fill, Rgb rim) override {
    Add("Disc", {cx, cy, r}, fill, ColourName(rim));
  }
  // Positions use the stream's default format, so 57.5 keeps its fraction and 95.0 is written as
  // 95.
  void Text(double x, double y, std::string_view text, Rgb c) override {
    std::ostringstream s;
    s << "Text " << x << "," << y << " \"" << text << "\" " << ColourName(c);
    calls.push_back(s.str());
  }
  // Counts bytes, so a character that UTF-8 stores in two bytes is two wide. For "R0\r1 kOhm" the
  // run reaches 2, restarts at the break and reaches 6, giving 36.
  double TextWidth(std::string_view text) const override {
    size_t widest = 0, run = 0;
    for (char ch : text) {
      run = ch == kLineBreak ? 0 : run + 1;
      widest = std::max(widest, run);
    }
    return double(widest) * charWidth;
  }
  double TextHeight(std::string_view text) const override {
    // An empty text has no break and still measures one line.
    return double(1 + std::count(text.begin(), text.end(), kLineBreak)) * lineHeight;
  }
  void Symbol(std::string_view name, int left, int top) override {
    std::ostringstream s;
    s << "Symbol " << name << " " << left << "," << top;
    calls.push_back(s.str());
  }
  void Refresh() override { calls.push_back("Refresh"); }

  // The recorded calls that start with the prefix.
  std::vector<std::string> Calls(std::string_view prefix) const {
    // The prefix is matched as plain text, so "Text 7" finds "Text 74,27" as well.
    std::vector<std::string> out;
    for (const std::string& c : calls)
      if (c.starts_with(prefix)) out.push_back(c);
    return out;
  }

  std::vector<std::string> calls;
  double charWidth = 6;
  double lineHeight = 13;

 private:
  void Add(const char* what, std::initializer_list<int> numbers, Rgb c = {},
           const std::string& extra = "") {
    std::ostringstream s;
    s << what;
    const char* sep = " ";
    for (int n : numbers) {
      s << sep << n;
      sep = ",";
    }
    // CopyBlock passes no colour, and the default one would otherwise appear in its line.
    if (std::string_view(what) != "CopyBlock") s << " " << ColourName(c);
    if (!extra.empty()) s << " " << extra;
    calls.push_back(s.str());
  }

  int width_, height_;
};

}  // namespace kes::test
