#include "fileformat/SpiceNetlist.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "base/FoldedNumbers.h"
#include "base/TextCase.h"
#include "fileformat/SpiceValue.h"

namespace kes {

namespace {

// A line's tokens, kept with those of every other line in one list. They view into the netlist's
// text, or into the joined text of a line that has continuations.
using Tokens = std::span<const std::string_view>;

// The largest size_t, which no index into joined can reach.
constexpr size_t kNotJoined = static_cast<size_t>(-1);

// The number is that of the line's first physical line, so a message about something in a
// continuation points to where the element or control line began.
struct LogicalLine {
  int number = 0;
  std::string_view text;     // into the netlist, or into its joined text once every line is read
  size_t join = kNotJoined;  // the line's index in joined when it has continuations
  Tokens tokens;             // of text, once every line is complete
};

// The views in lines point into the buffers of joined and tokens. Moving the whole struct hands
// those buffers over and keeps the views good; a copy would still point into the struct it was
// copied from.
struct LogicalLines {
  std::vector<LogicalLine> lines;
  std::vector<std::string> joined;       // lines with their continuations
  std::vector<std::string_view> tokens;  // the lines' tokens, line after line
};

// Thrown inside the parser only; ParseSpiceNetlist turns it into its result.
struct Refusal {
  // Holds no line number: the code that throws doesn't need to know which line it works on.
  std::string what;
};

// Being noreturn, it lets callers go on as if the condition held, as Read does when it
// dereferences value right after the check.
[[noreturn]] void Refuse(std::string what) {
  throw Refusal{std::move(what)};
}

// Tokens are separated by blanks and commas; brackets and '=' are tokens of their own.
enum class CharKind { Word, Separator, Single };

// Everything not listed is part of a word, including bytes from 0x80 up, so UTF-8 names pass
// through whole.
constexpr CharKind KindOfChar(char c) {
  switch (c) {
    case ' ':
    case '\t':
    case ',':
      return CharKind::Separator;
    case '(':
    case ')':
    case '=':
      return CharKind::Single;
    default:
      return CharKind::Word;
  }
}

// Read by table: every character of the netlist is classified at least once.
constexpr std::array<CharKind, 256> kCharKinds = [] {
  std::array<CharKind, 256> kinds{};
  // Where char is signed, the cast makes indexes from 128 up negative characters; KindOf casts
  // back and lands on the same entry.
  for (size_t c = 0; c < kinds.size(); ++c) kinds[c] = KindOfChar(static_cast<char>(c));
  return kinds;
}();

// Without the cast to unsigned char, a byte from 0x80 up could become a huge index past the table.
CharKind KindOf(char c) {
  return kCharKinds[static_cast<unsigned char>(c)];
}

// Control characters other than the tab are refused, and the line feed ends a line.
constexpr std::array<bool, 256> kControl = [] {
  std::array<bool, 256> control{};
  // The carriage return counts as a control character too; ReadLogicalLines makes the one
  // exception, at the end of a line.
  for (size_t c = 0; c < control.size(); ++c) control[c] = (c < 0x20 && c != '\t') || c == 0x7f;
  return control;
}();

bool IsControl(char c) {
  return kControl[static_cast<unsigned char>(c)];
}

// start marks where the current word began, and flush adds it only if it has characters, so runs
// of blanks and commas give no empty tokens. Later code relies on this when it reads t[0][0]. "V1
// a 0 SIN(0 5)" gives V1, a, 0, SIN, (, 0, 5 and ).
void Tokenise(std::string_view text, std::vector<std::string_view>& tokens) {
  size_t start = 0;
  auto flush = [&](size_t end) {
    if (end > start) tokens.push_back(text.substr(start, end - start));
  };
  for (size_t i = 0; i < text.size(); ++i) {
    CharKind kind = KindOf(text[i]);
    if (kind == CharKind::Word) continue;
    flush(i);
    if (kind == CharKind::Single) tokens.push_back(text.substr(i, 1));
    start = i + 1;
  }
  flush(text.size());
}

// The first token Tokenise would give, without tokenising the whole line.
std::string_view FirstToken(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && KindOf(text[start]) == CharKind::Separator) ++start;
  // A line of nothing but commas ends here with an empty view.
  if (start == text.size()) return {};
  if (KindOf(text[start]) == CharKind::Single) return text.substr(start, 1);
  size_t end = start + 1;
  while (end < text.size() && KindOf(text[end]) == CharKind::Word) ++end;
  return text.substr(start, end - start);
}

// Netlists repeat a few values many times over ("1k", "1n"): each token is understood once.
class ValueReader {
 public:
  // The word in what only names the quantity in the message. The reference stays valid while the
  // reader lives, because an unordered_map doesn't move its elements when it grows.
  const std::string& Read(std::string_view token, std::string_view what) {
    const std::optional<std::string>& value = Look(token);
    if (!value) Refuse("'" + std::string(token) + "' is not a number for the " + std::string(what));
    return *value;
  }

  // An index past the end is simply not a value, so callers can ask about the next token without
  // checking the length first.
  bool IsValue(Tokens t, size_t i) { return i < t.size() && Look(t[i]).has_value(); }

 private:
  // Failures are remembered as well, as an empty optional, so IsValue followed by Read on the same
  // token converts it once. Keys are compared as written: "1K" and "1k" are two entries.
  const std::optional<std::string>& Look(std::string_view token) {
    auto [it, added] = known_.try_emplace(token);
    if (added) it->second = SpiceValueText(token);
    return it->second;
  }

  // The keys view into the tokens, which outlive the reader.
  std::unordered_map<std::string_view, std::optional<std::string>> known_;
};

// Nets are compared as plain strings later on, so case is folded here and "GND" becomes "0", the
// one name for ground. A bracket or '=' in this place means the net itself was left out.
void AddNet(SpiceElement& e, std::string_view token) {
  if (token == "(" || token == ")" || token == "=") Refuse("a net name is missing");
  std::string& net = e.nets.emplace_back(token);
  for (char& c : net) c = FoldChar(c);
  if (net == "gnd") net = "0";
}

// The nets of tokens 1 to count, in order.
void SetNets(SpiceElement& e, Tokens t, size_t count) {
  // The caller has already checked that t holds more than count tokens; token 0 is the element's
  // name.
  e.nets.reserve(count);
  for (size_t i = 1; i <= count; ++i) AddNet(e, t[i]);
}

// The count includes the name, so a source with two nets needs 3.
void NeedCount(Tokens t, size_t count, std::string_view what) {
  if (t.size() < count) Refuse(std::string(what));
}

void NoMore(Tokens t, size_t from) {
  if (from < t.size()) Refuse("unexpected '" + std::string(t[from]) + "'");
}

// Compares text, so it must be given a value that ValueReader has already converted, not a raw
// token: any other spelling of zero counts as nonzero.
bool IsZero(const std::string& plain) {
  return plain == "0";
}

// The values of a source function written NAME(v1 v2 ...), from the token after its name; pos
// ends past the closing bracket.
std::vector<std::string> FunctionArgs(Tokens t, size_t& pos, std::string_view name,
                                      std::string_view brackets, std::string_view what,
                                      ValueReader& values) {
  // On entry pos is at the name. For V1 a 0 SIN ( 0 5 1k ) it is 3, moves to 5 for the first
  // value, stops at the bracket at 8 and leaves as 9, the number of tokens.
  if (pos + 1 >= t.size() || t[pos + 1] != "(")
    Refuse(std::string(name) + " needs " + std::string(brackets) + " in brackets");
  pos += 2;
  std::vector<std::string> args;
  while (pos < t.size() && t[pos] != ")") args.push_back(values.Read(t[pos++], what));
  // The loop also stops when the tokens run out, which means that no closing bracket was found.
  if (pos >= t.size()) Refuse(std::string(name) + "( is not closed");
  ++pos;
  return args;
}

// V and I: [DC] value, SIN(0 amplitude frequency [0 [0 [0]]]), DIRAC(weight), and AC values,
// which belong to a small-signal analysis this program does not make.
void SourceValue(SpiceElement& e, Tokens t, size_t pos, ValueReader& values,
                 std::vector<std::string>& notes) {
  std::optional<std::string> dc;
  bool ac = false;
  while (pos < t.size()) {
    std::string word = FoldCase(t[pos]);
    if (word == "dc") {
      if (dc) Refuse("the DC value is given twice");
      if (!values.IsValue(t, pos + 1)) Refuse("DC needs a value");
      dc = values.Read(t[pos + 1], "DC value");
      pos += 2;
    } else if (word == "ac") {
      ac = e.ac = true;
      ++pos;
      for (int k = 0; k < 2 && values.IsValue(t, pos); ++k) ++pos;
    } else if (word == "sin") {
      if (e.sine) Refuse("SIN is given twice");
      if (e.impulse) Refuse("SIN(...) and DIRAC(...) cannot be combined");
      std::vector<std::string> args = FunctionArgs(t, pos, "SIN", "its values", "sine", values);
      if (args.size() < 3 || args.size() > 6)
        Refuse("SIN needs an offset, an amplitude and a frequency");
      if (!IsZero(args[0])) Refuse("a sine with an offset is not supported (give SIN(0 ...))");
      for (size_t k = 3; k < args.size(); ++k)
        if (!IsZero(args[k])) Refuse("a sine with a delay, damping or phase is not supported");
      e.sine = true;
      e.amplitude = args[1];
      e.frequency = args[2];
    } else if (word == "dirac") {
      if (e.impulse) Refuse("DIRAC is given twice");
      if (e.sine) Refuse("SIN(...) and DIRAC(...) cannot be combined");
      std::vector<std::string> args =
          FunctionArgs(t, pos, "DIRAC", "its weight", "impulse weight", values);
      if (args.size() != 1) Refuse("DIRAC needs one value, its weight");
      e.impulse = true;
      e.weight = args[0];
    } else if (word == "pulse" || word == "pwl" || word == "exp" || word == "sffm" ||
               word == "am") {
      Refuse("the source function " + std::string(t[pos]) +
             " is not supported (DC, SIN, DIRAC or AC only)");
    } else if (!dc && !e.sine && !e.impulse && !ac && values.IsValue(t, pos)) {
      dc = values.Read(t[pos], "DC value");
      ++pos;
    } else {
      Refuse("unexpected '" + std::string(t[pos]) + "'");
    }
  }
  if (e.sine && dc && !IsZero(*dc)) Refuse("a DC value and SIN(...) cannot be combined");
  if (e.impulse && dc && !IsZero(*dc)) Refuse("a DC value and DIRAC(...) cannot be combined");
  e.value = dc.value_or("0");
  if (ac)
    notes.push_back("line " + std::to_string(e.line) + ": the AC value of " + e.name +
                    " is ignored; it counts with its DC value " + e.value);
}

// Since '=' is a token of its own, "beta=100" and "beta = 100" both arrive as three tokens, and
// pos moves by three for each parameter.
void InstanceParams(SpiceElement& e, Tokens t, size_t pos, ValueReader& values) {
  static const std::vector<std::string> diodeKeys = {"mode", "vk"};
  static const std::vector<std::string> bjtKeys = {"mode", "beta", "vbe", "va"};
  const auto& keys = e.kind == 'D' ? diodeKeys : bjtKeys;
  while (pos < t.size()) {
    // The length is tested before each token is read, so a line that ends after the key or after
    // '=' is refused here.
    if (pos + 1 >= t.size() || t[pos + 1] != "=" || pos + 2 >= t.size())
      Refuse("unexpected '" + std::string(t[pos]) + "' (parameters are written key=value)");
    std::string key = FoldCase(t[pos]);
    if (std::find(keys.begin(), keys.end(), key) == keys.end())
      Refuse("unknown parameter '" + std::string(t[pos]) + "' for " +
             (e.kind == 'D' ? std::string("a diode (mode, vk)")
                            : std::string("a transistor (mode, beta, vbe, va)")));
    for (const auto& [k, v] : e.params)
      if (k == key) Refuse("the parameter " + key + " is given twice");
    std::string value;
    if (key == "mode") {
      value = FoldCase(t[pos + 2]);
      // Only a transistor has the saturated mode.
      bool ok = value == "active" || value == "cutoff" || (e.kind == 'Q' && value == "saturated");
      if (!ok)
        Refuse("mode '" + std::string(t[pos + 2]) + "' is not one of " +
               (e.kind == 'D' ? "active, cutoff" : "active, cutoff, saturated"));
    } else {
      // The key doubles as the quantity's name in the message, as in "not a number for the beta".
      value = values.Read(t[pos + 2], key);
    }
    e.params.emplace_back(key, value);
    pos += 3;
  }
}

// Shared by R, L and C: token 0 is the name, 1 and 2 the nets, 3 the value, and a fifth token is
// refused rather than ignored.
void TwoTerminal(SpiceElement& e, Tokens t, std::string_view what, ValueReader& values) {
  if (t.size() < 4) Refuse("a " + std::string(what) + " needs two nets and a value");
  SetNets(e, t, 2);
  e.value = values.Read(t[3], what);
  if (IsZero(e.value)) Refuse(std::string("a ") + std::string(what) + " of 0 is not supported");
  NoMore(t, 4);
}

// The type is folded to lower case, and ModelLine admits just these three, so Element can compare
// it directly.
struct ModelCard {
  std::string type;  // "d", "npn", "pnp"
};

// Fills in e, which is new, from the line.
void Element(SpiceElement& e, const LogicalLine& line,
             const std::unordered_map<std::string, ModelCard>& models, ValueReader& values,
             std::vector<std::string>& notes) {
  e.line = line.number;
  Tokens t = line.tokens;
  e.name = t[0];
  char k = e.name[0];
  // Only ASCII letters are raised; another first character stays as it is and is refused by the
  // switch.
  e.kind = (k >= 'a' && k <= 'z') ? static_cast<char>(k - 'a' + 'A') : k;
  // The name as written runs to the first blank; Tokenise would have cut it at the others.
  size_t end = 0;
  // A name must be followed by a blank. "R1,a 0 1k" would otherwise be read as R1 between a and 0,
  // though its author may have meant the name "R1,a".
  bool cut = false;
  for (; end < line.text.size() && line.text[end] != ' ' && line.text[end] != '\t'; ++end)
    cut = cut || KindOf(line.text[end]) != CharKind::Word;
  if (cut)
    Refuse("the element name '" + std::string(line.text.substr(0, end)) +
           "' holds a bracket, comma or '='");
  switch (e.kind) {
    case 'R':
      TwoTerminal(e, t, "resistance", values);
      break;
    case 'L':
      TwoTerminal(e, t, "inductance", values);
      break;
    case 'C':
      TwoTerminal(e, t, "capacitance", values);
      break;
    case 'V':
    case 'I':
      NeedCount(t, 3, "a source needs two nets");
      SetNets(e, t, 2);
      SourceValue(e, t, 3, values, notes);
      break;
    case 'E':
    case 'G':
      // Tested before the token count, so that the message names the real cause. The bracket or
      // '=' must follow, which leaves "value" and "poly" usable as net names.
      if (t.size() > 4 && (FoldCase(t[3]) == "poly" || FoldCase(t[3]) == "value") &&
          (t[4] == "(" || t[4] == "="))
        Refuse(std::string(t[3]) + " sources are not supported (four nets and a gain only)");
      NeedCount(t, 6, "a controlled source needs four nets and a gain");
      // Nets 0 and 1 are the source's own terminals, 2 and 3 the controlling pair; the last check
      // in ParseSpiceNetlist depends on this order.
      SetNets(e, t, 4);
      e.value = values.Read(t[5], "gain");
      NoMore(t, 6);
      break;
    case 'D':
    case 'Q': {
      // The model's name follows the nets and the parameters follow the model: for Q1 c b e m, the
      // model is token 4 and parameters start at 5.
      size_t netCount = e.kind == 'D' ? 2 : 3;
      NeedCount(t, netCount + 2,
                e.kind == 'D' ? "a diode needs two nets and a model"
                              : "a transistor needs a collector, a base, an emitter and a model");
      for (size_t i = 1; i <= netCount; ++i) AddNet(e, t[i]);
      std::string model = FoldCase(t[netCount + 1]);
      auto it = models.find(model);
      if (it == models.end()) {
        // If the next token names a known model, the one just looked up was a fourth net, and
        // saying so helps more than reporting a missing model.
        if (e.kind == 'Q' && t.size() > netCount + 2 && models.count(FoldCase(t[netCount + 2])))
          Refuse("a substrate net is not supported");
        Refuse("there is no .model named '" + std::string(t[netCount + 1]) + "'");
      }
      const std::string& type = it->second.type;
      if (e.kind == 'D' && type != "d") Refuse("the model " + model + " is not a diode model");
      if (e.kind == 'Q' && type == "d")
        Refuse("the model " + model + " is not a transistor model (NPN or PNP)");
      e.npn = type == "npn";
      InstanceParams(e, t, netCount + 2, values);
      break;
    }
    default:
      Refuse("the element kind '" + std::string(1, e.kind) +
             "' is not supported (R, L, C, V, I, E, G, D, Q)");
  }
}

// .model NAME D|NPN|PNP [(params)]
void ModelLine(Tokens t, std::unordered_map<std::string, ModelCard>& models, int lineNumber,
               std::vector<std::string>& notes) {
  if (t.size() < 3) Refuse(".model needs a name and a type");
  std::string name = FoldCase(t[1]);
  std::string type = FoldCase(t[2]);
  if (type != "d" && type != "npn" && type != "pnp")
    Refuse("the model type '" + std::string(t[2]) + "' is not supported (D, NPN, PNP)");
  // Names are folded before they are stored, so two models that differ only in case collide.
  if (models.count(name)) Refuse("the model " + std::string(t[1]) + " is defined twice");
  models[name] = ModelCard{type};
  // Empty brackets lose nothing and need no note. Anything else after the type is dropped unread,
  // and the note tells the user.
  if (t.size() > 3 && !(t.size() == 5 && t[3] == "(" && t[4] == ")"))
    notes.push_back("line " + std::to_string(lineNumber) + ": the parameters of the model " +
                    std::string(t[1]) +
                    " are ignored; give mode, vk, beta, vbe or va on the element");
}

// The word must already be folded to lower case. These lines are skipped without a note; ".end"
// never gets this far, because reading stops there.
bool IsIgnoredControl(const std::string& word) {
  static const std::unordered_set<std::string> ignored = {".op",     ".tran", ".ac",    ".dc",
                                                          ".print",  ".plot", ".probe", ".options",
                                                          ".option", ".temp", ".save",  ".width"};
  return ignored.count(word) > 0;
}

// Throws SpiceError itself rather than Refusal, since the caller has no current line yet to add to
// a message. The first line is taken as the title whatever it holds.
LogicalLines ReadLogicalLines(std::string_view text, std::string& title) {
  LogicalLines read;
  std::vector<LogicalLine>& lines = read.lines;
  int number = 0;
  size_t pos = 0;
  bool ended = false;
  while (pos <= text.size() && !ended) {
    // One pass finds the end of the line and the first control character in it.
    const size_t start = pos;
    size_t stop = pos;
    while (stop < text.size() && !IsControl(text[stop])) ++stop;
    size_t eol = stop;
    // A control character came before the line feed, so the search for the line's end goes on from
    // there; without a line feed the line runs to the end of the text.
    if (stop < text.size() && text[stop] != '\n')
      eol = std::min(text.find('\n', stop), text.size());
    std::string_view raw = text.substr(start, eol - start);
    bool last = eol >= text.size();
    pos = eol + 1;
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    // stop is the first control character or the end. For "R1 a 0 1k\r\n" it is 9, and raw is 9
    // long once the carriage return is off, so the line passes; a control character further in
    // leaves raw reaching past stop. Titles and comments are checked too.
    if (start + raw.size() > stop)
      throw SpiceError{number, std::string(raw), "a control character is not allowed"};
    if (number == 1) {
      title = raw;
    } else {
      // Text from ';' on is a comment. Blank and comment lines add nothing to lines, so a
      // continuation after them still joins the line before.
      std::string_view kept = raw.substr(0, raw.find(';'));
      size_t first = kept.find_first_not_of(" \t");
      if (first != std::string_view::npos && kept[first] != '*') {
        std::string_view body = kept.substr(first);
        // Only a first token that starts with '.' can be ".end"; commas count as blanks.
        bool isEnd = (body[0] == '.' || body[0] == ',') && EqualsNoCase(FirstToken(body), ".end");
        if (body[0] == '+') {
          // The title isn't in lines, so it can't be continued.
          if (lines.empty())
            throw SpiceError{number, std::string(kept),
                             "a continuation line with nothing to continue"};
          LogicalLine& line = lines.back();
          if (line.join == kNotJoined) {
            // The first continuation copies the line into joined and later ones append to it. An
            // index is kept, not a view, because joined may move its strings as it grows.
            line.join = read.joined.size();
            read.joined.emplace_back(line.text);
          }
          // The blank takes the place of the '+', so "R1 a" and "+0 1k" become "R1 a 0 1k" instead
          // of running together.
          read.joined[line.join].append(1, ' ').append(body.substr(1));
        } else if (isEnd) {
          ended = true;
        } else {
          lines.push_back({number, body, kNotJoined, {}});
        }
      }
    }
    if (last) break;
  }
  // The views are taken once the lists of lines and of tokens have stopped growing.
  for (LogicalLine& line : lines)
    if (line.join != kNotJoined) line.text = read.joined[line.join];
  // Offsets are noted first and turned into spans afterwards, as adding tokens may move the whole
  // list. Lines of 4 and 5 tokens give 0, 4, 9, where the final entry closes the last line.
  std::vector<size_t> first;
  first.reserve(lines.size() + 1);
  read.tokens.reserve(5 * lines.size());  // an element line has four or five
  for (const LogicalLine& line : lines) {
    first.push_back(read.tokens.size());
    Tokenise(line.text, read.tokens);
  }
  first.push_back(read.tokens.size());
  for (size_t i = 0; i < lines.size(); ++i)
    lines[i].tokens = Tokens(read.tokens).subspan(first[i], first[i + 1] - first[i]);
  return read;
}

}  // namespace

namespace {

// A message quotes the line and the words it is about, so that the user can find them; a hostile
// line of a million characters would drown it.
std::string Shortened(const std::string& text, size_t keep) {
  // The slack of 40 exceeds the length of the added remark, so shortening never makes a text
  // longer: with keep at 200, 240 characters stay whole and 241 are cut.
  if (text.size() <= keep + 40) return text;
  return text.substr(0, keep) + "... (" + std::to_string(text.size()) + " characters)";
}

// The first of the first `count` elements whose name an earlier one has, without regard to case;
// nullptr when they all differ. The names are checked once they are read, so that the lookups of
// a long netlist can fetch their slots ahead.
const SpiceElement* NameGivenTwice(const std::vector<SpiceElement>& elements, size_t count) {
  FoldedNumbers names([&](size_t k) { return std::string_view(elements[k].name); });
  names.Reserve(count);
  constexpr size_t kAhead = 16;
  for (size_t k = 0; k < count; ++k) {
    if (k + kAhead < count) names.Prefetch(elements[k + kAhead].name);
    if (names.Find(elements[k].name) != names.npos) return &elements[k];
    names.Add(k);
  }
  return nullptr;
}

SpiceError NameTwiceError(const SpiceElement& e, std::string_view lineText) {
  return SpiceError{e.line, std::string(lineText), "the name " + e.name + " is used twice"};
}

}  // namespace

std::string SpiceError::Describe() const {
  if (line == 0) return Shortened(what, 200);
  return "line " + std::to_string(line) + ": " + Shortened(what, 200) + ": " +
         Shortened(lineText, 120);
}

std::variant<SpiceNetlist, SpiceError> ParseSpiceNetlist(std::string_view text,
                                                         std::size_t maxElements) {
  SpiceNetlist netlist;
  if (text.size() > kMaxNetlistBytes)
    return SpiceError{0, "",
                      "the netlist has " + std::to_string(text.size()) +
                          " bytes; netlists of more than " +
                          std::to_string(kMaxNetlistBytes / (1024 * 1024)) + " MB are refused"};
  LogicalLines read;
  try {
    read = ReadLogicalLines(text, netlist.title);
  } catch (const SpiceError& error) {
    return error;
  }
  std::unordered_map<std::string, ModelCard> models;
  ValueReader values;
  std::vector<LogicalLine>& lines = read.lines;
  const LogicalLine* current = nullptr;
  size_t whole = 0;  // the elements read whole: not the one whose line is refused
  // Each element's line, for the errors found once all are read: an element does not keep a
  // copy of its text.
  std::vector<const LogicalLine*> lineOf;
  auto textOf = [&](const SpiceElement& e) {
    return lineOf[static_cast<size_t>(&e - netlist.elements.data())]->text;
  };
  try {
    for (const auto& line : lines) {
      current = &line;
      Tokens t = line.tokens;
      if (t.empty() || t[0][0] != '.') continue;
      std::string word = FoldCase(t[0]);
      if (word == ".model")
        ModelLine(t, models, line.number, netlist.notes);
      else if (!IsIgnoredControl(word))
        Refuse("the control line " + std::string(t[0]) + " is not supported");
    }
    netlist.elements.reserve(std::min(lines.size(), maxElements));
    lineOf.reserve(netlist.elements.capacity());
    for (auto& line : lines) {
      current = &line;
      Tokens t = line.tokens;
      if (t.empty()) Refuse("an element name is missing");
      if (t[0][0] == '.') continue;
      if (netlist.elements.size() == maxElements)
        Refuse("the netlist has more than " + std::to_string(maxElements) +
               " elements, more than this program handles");
      SpiceElement& e = netlist.elements.emplace_back();
      Element(e, line, models, values, netlist.notes);
      lineOf.push_back(&line);
      ++whole;
    }
  } catch (const Refusal& refusal) {
    // A name given twice on an earlier line is refused first, as the lines come.
    if (const SpiceElement* twice = NameGivenTwice(netlist.elements, whole))
      return NameTwiceError(*twice, textOf(*twice));
    return SpiceError{current ? current->number : 0,
                      current ? std::string(current->text) : std::string(), refusal.what};
  }
  if (const SpiceElement* twice = NameGivenTwice(netlist.elements, whole))
    return NameTwiceError(*twice, textOf(*twice));
  if (netlist.elements.empty()) return SpiceError{0, "", "the netlist has no elements"};
  // A controlled source's formula names its controlling nets, so each must be a node.
  bool controlled =
      std::any_of(netlist.elements.begin(), netlist.elements.end(),
                  [](const SpiceElement& e) { return e.kind == 'E' || e.kind == 'G'; });
  if (!controlled) return netlist;
  std::unordered_set<std::string_view> connected;
  for (const auto& e : netlist.elements) {
    size_t terminals = (e.kind == 'E' || e.kind == 'G') ? 2 : e.nets.size();
    for (size_t k = 0; k < terminals; ++k) connected.insert(e.nets[k]);
  }
  for (const auto& e : netlist.elements) {
    if (e.kind != 'E' && e.kind != 'G') continue;
    for (size_t k = 2; k < 4; ++k)
      if (!connected.count(e.nets[k]))
        return SpiceError{e.line, std::string(textOf(e)),
                          "the controlling net '" + e.nets[k] + "' is connected to no element"};
  }
  return netlist;
}

}  // namespace kes
