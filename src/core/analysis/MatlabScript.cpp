#include "analysis/MatlabScript.h"

#include <deque>

#include "analysis/AnalysisResult.h"
#include "analysis/JsonStringSink.h"

namespace kes {

namespace {

// The fixed words of the script, shared by the writer and the size count so that the two
// cannot drift apart.
constexpr std::string_view kEnd = "\r\n";
constexpr std::string_view kEq = "eq_";
constexpr std::string_view kIs = " = ";
constexpr std::string_view kSubs = " = subs(eq_";
constexpr std::string_view kComma = ", ";
constexpr std::string_view kSolveIn = ", solve(eq_";
constexpr std::string_view kSubsEnd = "), 0);";
constexpr std::string_view kSolve = " = solve(eq_";
constexpr std::string_view kSolveEnd = ");";
constexpr std::string_view kVpa = " = vpa(maple('convert', ";
constexpr std::string_view kVpaEnd = ", 'parfrac', s), 4)";
constexpr std::string_view kMaple = " = maple('convert', ";
constexpr std::string_view kMapleEnd = ", 'parfrac', s)";

// Appends to a text in memory.
class TextOut {
 public:
  explicit TextOut(std::string& text) : text_(text) {}
  TextOut& operator<<(std::string_view s) {
    text_.append(s);
    return *this;
  }

 private:
  std::string& text_;
};

// Gathers small appends into pieces of exactly kScriptPieceSize bytes (the last one shorter);
// a long text is cut across pieces.
class PieceOut {
 public:
  explicit PieceOut(ScriptSink& sink) : sink_(sink) { buffer_.reserve(kScriptPieceSize); }
  PieceOut& operator<<(std::string_view s) {
    while (s.size() > kScriptPieceSize - buffer_.size()) {
      const std::size_t room = kScriptPieceSize - buffer_.size();
      buffer_.append(s.substr(0, room));
      s.remove_prefix(room);
      Flush();
    }
    buffer_.append(s);
    return *this;
  }
  void Flush() {
    if (buffer_.empty()) return;
    sink_.Write(buffer_);
    buffer_.clear();
  }

 private:
  ScriptSink& sink_;
  std::string buffer_;
};

// The script's texts as they are.
struct AsWritten {
  std::string_view end = kEnd;
  std::string_view Name(const std::string& name) { return name; }
  template <class Out>
  void Text(Out& out, std::string_view text) {
    out << text;
  }
};

// The script's texts escaped as the inside of a JSON string, each on its own: escaping starts
// afresh at every ASCII byte, and the fixed words between them are ASCII, so the result is the
// escape of the whole script. The fixed words need no escape but the line end; the names are
// escaped once each, not once a line.
struct JsonEscaped {
  std::string_view end = "\\r\\n";
  std::string_view Name(const std::string& name) {
    std::string escaped;
    AppendJsonEscaped(escaped, name);
    if (escaped == name) return name;
    return names.emplace_back(std::move(escaped));
  }
  template <class Out>
  void Text(Out& out, std::string_view text) {
    scratch.clear();
    AppendJsonEscaped(scratch, text);
    out << scratch;
  }
  std::deque<std::string> names;  // the escaped names that differ from the names
  std::string scratch;
};

template <class Out>
void Substitution(Out& out, std::string_view target, std::string_view by, std::string_view end) {
  out << kEq << target << kSubs << target << kComma << by << kSolveIn << by << kComma << by
      << kSubsEnd << end;
}

template <class Out, class Words = AsWritten>
void Body(Out& out, const ScriptBody& body, Words&& words = {}) {
  const std::string_view end = words.end;
  // Every entry's name as written, found once; the used ones are those with an equation.
  std::vector<std::string_view> names;
  std::vector<std::string_view> used;
  names.reserve(body.entries.size());
  for (const auto& e : body.entries) {
    names.push_back(words.Name(e.variable));
    if (!e.equation.empty()) used.push_back(names.back());
  }
  const std::size_t n = used.size();
  for (std::size_t k = 0; k < body.entries.size(); ++k) {
    if (body.entries[k].equation.empty()) continue;
    out << kEq << names[k] << kIs;
    words.Text(out, body.entries[k].equation);
    out << end;
  }
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) Substitution(out, used[j], used[i], end);
  }
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t j = i; j-- > 0;) Substitution(out, used[j], used[i], end);
  }
  for (const std::string_view v : used) out << v << kSolve << v << kComma << v << kSolveEnd << end;
  for (const std::string_view v : names) {
    if (body.numeric) {
      out << v << kVpa << v << kVpaEnd << end;
    } else {
      out << v << kMaple << v << kMapleEnd << end;
    }
  }
}

}  // namespace

void AppendScriptBody(std::string& code, const ScriptBody& body) {
  code.reserve(code.size() + ScriptBodySize(body));
  TextOut out(code);
  Body(out, body);
}

void WriteScriptBody(ScriptSink& sink, const ScriptBody& body) {
  PieceOut out(sink);
  Body(out, body);
  out.Flush();
}

std::uint64_t ScriptBodySize(const ScriptBody& body) {
  std::uint64_t size = 0;
  std::uint64_t n = 0;
  std::uint64_t names = 0;  // the length of all used names together
  for (const auto& e : body.entries) {
    const std::uint64_t v = e.variable.size();
    if (!e.equation.empty()) {
      ++n;
      names += v;
      size += kEq.size() + v + kIs.size() + e.equation.size() + kEnd.size();
      size += 3 * v + kSolve.size() + kComma.size() + kSolveEnd.size() + kEnd.size();
    }
    size += 2 * v + kEnd.size() +
            (body.numeric ? kVpa.size() + kVpaEnd.size() : kMaple.size() + kMapleEnd.size());
  }
  if (n == 0) return size;
  // Each pair of used unknowns gives one line in each sweep, the two taking turns as target
  // (named twice) and as the unknown substituted (named three times); every name is in n - 1
  // pairs.
  const std::uint64_t fixed = kEq.size() + kSubs.size() + kComma.size() + kSolveIn.size() +
                              kComma.size() + kSubsEnd.size() + kEnd.size();
  size += n * (n - 1) * fixed + 5 * (n - 1) * names;
  return size;
}

void WriteScript(ScriptSink& sink, const AnalysisResult& result) {
  PieceOut out(sink);
  out << result.code;
  if (result.scriptBody) Body(out, *result.scriptBody);
  out.Flush();
}

void WriteScriptJsonEscaped(ScriptSink& sink, const AnalysisResult& result) {
  PieceOut out(sink);
  JsonEscaped words;
  words.Text(out, result.code);
  if (result.scriptBody) Body(out, *result.scriptBody, words);
  out.Flush();
}

std::uint64_t ScriptSize(const AnalysisResult& result) {
  return result.code.size() + (result.scriptBody ? ScriptBodySize(*result.scriptBody) : 0);
}

std::string ScriptText(const AnalysisResult& result) {
  std::string text = result.code;
  if (result.scriptBody) AppendScriptBody(text, *result.scriptBody);
  return text;
}

}  // namespace kes
