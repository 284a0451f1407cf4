/*
 * Judges circuit models and their analyses for the fuzz targets by properties that must hold
 * whatever the input was. BrokenInvariant walks a session's nodes, branches, segments and pins and
 * returns the first breach as text, while the two Check functions call Fail themselves, which
 * prints and aborts. CheckAnalyses repeats the analysis under changed settings and compares the
 * results; for small circuits it also solves the listed equations in floating point and tests the
 * gathered ones against that solution. CheckSavedCopyLoads sends a circuit through its saved text
 * and back, then holds the copy to the same model and equations. The model should be proved sound
 * first, since the analyses follow its pointers.
 */
#include "support/FuzzChecks.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <variant>

#include "analysis/CircuitSearch.h"
#include "analysis/EquationGathering.h"
#include "analysis/ExpressionEvaluator.h"
#include "app/Session.h"
#include "app/SessionAnalysis.h"
#include "base/Numbers.h"
#include "base/TextCase.h"
#include "fileformat/CircuitJson.h"
#include "fileformat/CircuitModelIO.h"
#include "typeset/TypesetEquation.h"

namespace kes::fuzz {

namespace {

// Takes a null pin ("-") and a pin without a part ("?.key"), because it labels pins in messages
// about models already found broken.
std::string PinLabel(const clsPin* p) {
  if (!p) return "-";
  return (p->Part ? p->Part->Key : std::string("?")) + "." + p->Key;
}

// Wires at a DOT part end at its centre; at other parts they end at the pin itself. The pin's part
// must be known to exist before the call, as it is followed unchecked.
Point EndPoint(const clsPin* pin) {
  return pin->Part->IsClass("DOT") ? pin->Part->Center() : pin->CanvasPosition();
}

// Counts the typesetter's complaints; the picture itself is of no interest here.
class CountingMessages final : public IMessageService {
 public:
  MsgAnswer Show(const Message& m) override {
    ++count;
    last = m.text;
    return MsgAnswer::Ok;
  }
  int count = 0;
  std::string last;
};

// Gives the typesetter sizes without a font: 8 units a byte, 6 in an exponent, so "R1" is 16 wide.
// What it draws is dropped.
class NullSurface final : public IEqSurface {
 public:
  float TextWidth(std::string_view text) const override { return 8.0f * text.size(); }
  float TextHeight(std::string_view) const override { return 16.0f; }
  float ExponentTextWidth(std::string_view text) const override { return 6.0f * text.size(); }
  float ExponentTextHeight(std::string_view) const override { return 11.0f; }
  void Reset(int, int) override {}
  void PrintText(std::string_view, int, int) override {}
  void PrintExponentText(std::string_view, int, int) override {}
  void Line(double, double, double, double) override {}
  void Arc(double, double, double, double, double) override {}
};

// The equations in complex doubles, every symbol but the unknowns bound to a value of its own
// (the same for any case of its name): a check of the analysis that shares none of its exact
// arithmetic.
class DoubleRows {
 public:
  // Columns are numbered in order of first appearance. An unknown listed twice, even in another
  // case, keeps its first column, so Size() is then smaller than the list and SolveList gives up.
  explicit DoubleRows(const std::vector<EquationItem>& list) {
    for (const EquationItem& e : list) index_.emplace(FoldCase(e.unknown), index_.size());
    x_.assign(index_.size(), 0);
  }

  std::size_t Size() const { return index_.size(); }

  // a . x = b from "left = right" (quotes and semicolon taken off or not); nothing when it does
  // not evaluate to finite values.
  struct Row {
    std::vector<Complex> a;
    Complex b;
  };
  // Finds the coefficients by probing f = left - right instead of parsing terms: f with all
  // unknowns 0 is -b, and setting one unknown to 1 changes f by its coefficient. For 2*x = 6, f(0)
  // = -6 gives b = 6, and f(1) = -4 gives a = -4 + 6 = 2. This holds only for equations linear in
  // the unknowns.
  std::optional<Row> Read(std::string_view text) {
    // Three characters go: the opening quote and the closing quote with its semicolon. 'a=b'; has
    // 6, so 3 remain from position 1.
    if (text.size() >= 3 && text.front() == '\'' && text.substr(text.size() - 2) == "';")
      text = text.substr(1, text.size() - 3);
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    // Both are views into the caller's text, good only until Read returns; the next Read replaces
    // them.
    left_ = text.substr(0, eq);
    right_ = text.substr(eq + 1);
    std::fill(x_.begin(), x_.end(), Complex{});
    const auto f0 = Difference();
    if (!f0) return std::nullopt;
    Row row{{}, -*f0};
    for (std::size_t k = 0; k < x_.size(); ++k) {
      x_[k] = 1;
      const auto fk = Difference();
      x_[k] = 0;
      if (!fk) return std::nullopt;
      row.a.push_back(*fk - *f0);
    }
    return row;
  }

 private:
  // An unknown yields its current probe value. Any other name gets a value computed from its
  // folded spelling, so a symbol means the same in the listed and the gathered equations without
  // being stored.
  std::optional<Complex> Value(std::string_view name) {
    const std::string key = FoldCase(name);
    if (auto it = index_.find(key); it != index_.end()) return x_[it->second];
    // A value in [1, 2) with an angle below a radian, from the name alone.
    std::uint64_t h = 1469598103934665603ULL;
    // The cast keeps bytes above 127 from being sign-extended where char is signed, which would
    // give other values on other platforms.
    for (char c : key) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    const double magnitude = 1 + static_cast<double>(h % 1000) / 1000;
    const double angle = static_cast<double>((h >> 20) % 1000) / 1000;
    return std::polar(magnitude, angle);
  }
  // A blank side counts as 0, so "x =" reads as x = 0.
  std::optional<Complex> Side(std::string_view side) {
    if (side.find_first_not_of(' ') == std::string_view::npos) return Complex{};
    const EvaluationOutcome out =
        EvaluateExpression(side, [&](std::string_view n) { return Value(n); });
    // A division by zero can evaluate without an error and still give an infinity or NaN, which
    // would spoil the whole row.
    if (!out.ok || !std::isfinite(out.value.real()) || !std::isfinite(out.value.imag()))
      return std::nullopt;
    return out.value;
  }
  std::optional<Complex> Difference() {
    const auto l = Side(left_), r = Side(right_);
    if (!l || !r) return std::nullopt;
    return *l - *r;
  }

  // Folded name of each unknown to its column in a row.
  std::map<std::string, std::size_t> index_;
  // What the unknowns stand for during a probe: all 0, or a single one at 1.
  std::vector<Complex> x_;
  std::string_view left_, right_;
};

// Solves the listed equations by elimination with partial pivoting; nothing when they cannot be
// read or are too near singular to judge.
std::optional<std::vector<Complex>> SolveList(DoubleRows& rows,
                                              const std::vector<EquationItem>& list) {
  const std::size_t n = rows.Size();
  std::vector<std::vector<Complex>> m;
  for (const EquationItem& e : list) {
    auto row = rows.Read(e.equation);
    if (!row) return std::nullopt;
    // The right side becomes column n of the row, so the row operations below carry it along.
    row->a.push_back(row->b);
    m.push_back(std::move(row->a));
  }
  // Elimination needs a square system; this also catches unknowns that share a column.
  if (m.size() != n) return std::nullopt;
  for (std::size_t c = 0; c < n; ++c) {
    std::size_t best = c;
    // Largest coefficient still in play, right sides left out, so that the pivot is judged
    // relative to the system's own size.
    double scale = 0;
    for (std::size_t r = c; r < n; ++r) {
      if (std::abs(m[r][c]) > std::abs(m[best][c])) best = r;
      for (std::size_t k = c; k < n; ++k) scale = std::max(scale, std::abs(m[r][k]));
    }
    // With a scale of 1000 the pivot must exceed 1e-6. The negated comparison also refuses a NaN
    // and a block of zeros, where 0 > 0 is false.
    if (!(std::abs(m[best][c]) > 1e-9 * scale)) return std::nullopt;
    std::swap(m[c], m[best]);
    // Clears the column above the pivot as well as below, so no back substitution is needed.
    // Starting at column c is enough, as the pivot row is already 0 to the left of it.
    for (std::size_t r = 0; r < n; ++r) {
      if (r == c || m[r][c] == Complex{}) continue;
      const Complex f = m[r][c] / m[c][c];
      for (std::size_t k = c; k <= n; ++k) m[r][k] -= f * m[c][k];
    }
  }
  std::vector<Complex> x(n);
  for (std::size_t k = 0; k < n; ++k) {
    x[k] = m[k][n] / m[k][k];
    if (!std::isfinite(x[k].real()) || !std::isfinite(x[k].imag())) return std::nullopt;
  }
  return x;
}

// A completed run without warnings must leave no gathered equation behind that its list
// contradicts: each holds where the listed ones put the unknowns.
void CheckGatheredEquationsHold(Session& ctx, const AnalysisResult& r) {
  if (r.stopped || !r.warnings.empty() || r.equations.empty()) return;
  const AnalysisInput input = AnalysisInputOf(ctx);
  CircuitSearch search(input);
  std::string code;
  // Gathers afresh from the same circuit. The analysis completed on it, so the gathering has no
  // ground to stop here.
  const GatherOutcome gathered = GatherEquations(input, search, FindGroundNodes(search), code);
  if (gathered.stopped) Fail("the gathering refuses a completed circuit", gathered.message.text);
  DoubleRows rows(r.equations);
  const auto x = SolveList(rows, r.equations);
  // No solution means no verdict, not a failure.
  if (!x) return;
  // The solution in doubles is only as good as the system is conditioned: values that span
  // many decades (a nanohm beside a hundred kilohms) leave it off by rounding times their
  // spread. The spread of the listed equations' coefficients bounds that.
  double smallest = 0, biggest = 0;
  for (const EquationItem& e : r.equations) {
    const auto row = rows.Read(e.equation);
    if (!row) continue;
    for (const Complex& c : row->a) {
      const double m = std::abs(c);
      // A zero only says that the unknown is absent; counted, it would become the smallest value.
      // In smallest, 0 means none seen yet.
      if (m == 0) continue;
      smallest = smallest == 0 ? m : std::min(smallest, m);
      biggest = std::max(biggest, m);
    }
  }
  const double spread = smallest > 0 ? biggest / smallest : 1;
  for (const std::string& text : gathered.PendingEquations) {
    const auto row = rows.Read(text);
    if (!row) continue;
    // Rounding leaves a value that should be 0 near 0 instead: its share is measured against
    // the largest unknown.
    double largest = 0;
    for (const Complex& v : *x) largest = std::max(largest, std::abs(v));
    // Builds a . x - b, which is 0 for an equation that holds. The scale adds the same terms by
    // magnitude, so a tiny remainder of 1000 - 1000 is measured against 2000 and not against 0.
    Complex residual = -row->b;
    double scale = std::abs(row->b);
    double coefficients = 0;
    for (std::size_t k = 0; k < x->size(); ++k) {
      residual += row->a[k] * (*x)[k];
      scale += std::abs(row->a[k] * (*x)[k]);
      coefficients += std::abs(row->a[k]);
    }
    // For coefficients from 1e-9 to 1e5 the spread is 1e14, and 1e-15 times that allows an error
    // of about 0.1 of the scale; with a spread of 1000 the 1e-6 decides. The last term covers
    // equations whose terms are all near 0.
    const double tolerance = (1e-6 + 1e-15 * spread) * scale + 1e-9 * coefficients * largest;
    // An overflowed tolerance can judge nothing, so such an equation is passed over.
    if (std::isfinite(tolerance) && std::abs(residual) > tolerance) {
      std::ostringstream o;
      o << text << " misses by " << std::abs(residual) << " of " << scale << "\n";
      for (const EquationItem& e : r.equations)
        o << "  " << e.unknown << "\t" << e.equation << "\n";
      Fail("a gathered equation does not hold for the listed ones", o.str());
    }
  }
}

std::string Describe(const AnalysisResult& r) {
  std::ostringstream o;
  o << (r.stopped ? "stopped: " + r.stopMessage.text : std::string("completed")) << "\n";
  for (const EquationItem& e : r.equations) o << "  " << e.unknown << "\t" << e.equation << "\n";
  return o.str();
}

// The equations quote formulas and values as written; only numbers and modes, as the
// properties dialog stores them, are sure to make equations that the typesetter reads.
bool OnlyPlainValues(const Session& ctx) {
  // One value that is not a number, or one DVS or DCS part, rules out typesetting for the whole
  // circuit.
  for (const clsPart& p : ctx.Parts()) {
    if (p.IsClass("DVS") || p.IsClass("DCS")) return false;
    for (const clsValue& v : p.Values)
      if (!EqualsNoCase(v.Key, "Mode") && !ReadsAsNumber(v.Value)) return false;
  }
  return true;
}

}  // namespace

// Does not return, and callers rely on it: they go on to use what the failed check was guarding.
// The lengths are passed because a string_view need not end in a zero byte.
void Fail(std::string_view what, std::string_view detail) {
  std::fprintf(stderr, "\n*** %.*s\n%.*s\n", static_cast<int>(what.size()), what.data(),
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}

// Must also work on a model just found broken, so branch ends go through PinLabel, which accepts
// missing pins.
std::string DumpModel(const Session& ctx) {
  std::ostringstream o;
  for (const clsPart& p : ctx.Parts()) {
    o << "part " << p.Key << " " << p.Class() << " " << p.Left << "," << p.Top << " r"
      << p.Rotation() << (p.Flipped() ? "F" : "") << (p.Visible() ? "" : " hidden");
    for (const clsValue& v : p.Values) o << " " << v.Key << "=" << v.Value;
    for (const clsPin& pin : p.Pins)
      o << " [" << pin.Key << (pin.Connected() ? " wired" : "") << "]";
    o << "\n";
  }
  for (const clsNode& n : ctx.Nodes()) {
    o << "node " << n.Key << "\n";
    for (const clsBranch& b : n.Branches) {
      o << "  branch " << b.Index << " " << PinLabel(b.StartPin()) << " -> " << PinLabel(b.EndPin())
        << ":";
      for (const clsWire& w : b.Wires)
        o << " (" << w.X1 << "," << w.Y1 << ")-(" << w.X2 << "," << w.Y2 << ")";
      o << "\n";
    }
  }
  return o.str();
}

// Returns an empty string for a sound model. With drawn false a branch may have no segments, but
// those it has are still checked. Addresses of existing objects are collected in sets, so a
// doubtful pointer can be looked up before it is followed.
std::string BrokenInvariant(const Session& ctx, bool drawn) {
  std::set<const clsPart*> parts;
  for (const clsPart& p : ctx.Parts()) parts.insert(&p);
  std::set<const clsBranch*> branches;
  std::set<const clsWire*> wires;

  for (const clsNode& n : ctx.Nodes()) {
    if (n.Branches.Count() == 0) return "node " + n.Key + " has no branch";
    // Branch ends as vertices of a graph: a junction dot is one vertex, any other pin its own.
    std::map<const void*, const void*> parent;
    // The vertex must have been added already; indexing the map with a new one would insert a null
    // parent.
    auto find = [&](const void* v) {
      while (parent[v] != v) v = parent[v];
      return v;
    };
    // Three branches that meet at a dot may end on three of its pins; taken as separate vertices,
    // they would look unconnected.
    auto vertex = [](const clsPin* pin) -> const void* {
      return pin->Part && pin->Part->IsClass("DOT") ? static_cast<const void*>(pin->Part) : pin;
    };
    for (const clsBranch& b : n.Branches) {
      branches.insert(&b);
      const std::string name = "branch " + std::to_string(b.Index) + " of " + n.Key;
      if (b.Node != &n) return name + ": Node is not its node";
      const clsPin* s = b.StartPin();
      const clsPin* e = b.EndPin();
      if (!s || !e) return name + ": missing end pin";
      // Has to come before EndPoint and vertex, which follow Part. A null Part fails here too, as
      // it is not in the set.
      if (!parts.count(s->Part) || !parts.count(e->Part)) return name + ": ends on a removed part";
      if (s->Branch != &b) return name + ": start pin " + PinLabel(s) + " names another branch";
      if (e->Branch != &b) return name + ": end pin " + PinLabel(e) + " names another branch";
      if (s->Node() != &n || e->Node() != &n) return name + ": an end pin reports another node";
      if (drawn && b.Wires.Count() == 0) return name + ": no segment";
      const clsWire* prev = nullptr;
      for (const clsWire& w : b.Wires) {
        wires.insert(&w);
        if (w.Branch != &b) return name + ": a segment names another branch";
        if (w.X1 != w.X2 && w.Y1 != w.Y2) return name + ": slanted segment";
        // Segments are stored in order from the start pin to the end pin, each beginning where the
        // previous one ended.
        if (prev && (prev->X2 != w.X1 || prev->Y2 != w.Y1)) return name + ": segments not joined";
        prev = &w;
      }
      if (b.Wires.Count() > 0) {
        // Item counts from 1, so the last segment is at Count().
        const clsWire& first = b.Wires.Item(1);
        const clsWire& last = b.Wires.Item(b.Wires.Count());
        if (Point{first.X1, first.Y1} != EndPoint(s)) return name + ": does not start at its pin";
        if (Point{last.X2, last.Y2} != EndPoint(e)) return name + ": does not end at its pin";
      }
      const void* a = vertex(s);
      const void* c = vertex(e);
      parent.try_emplace(a, a);
      parent.try_emplace(c, c);
      const void* ra = find(a);
      const void* rc = find(c);
      // The ends were already joined by earlier branches, so this one closes a second path: after
      // A-B and B-C, the branch C-A is refused. A branch with both ends on one dot is refused as
      // well.
      if (ra == rc) return "node " + n.Key + " has a loop";
      parent[ra] = rc;
    }
    std::set<const void*> roots;
    // One root means one connected group; A-B and C-D alone would leave two. Together with the
    // loop check this makes each node a tree.
    for (auto& [v, unused] : parent) roots.insert(find(v));
    if (roots.size() > 1) return "node " + n.Key + " is not connected";
  }

  const EditorState& ed = ctx.Editor();
  // The session offers its edit target only to a caller that may change it; this one only reads.
  const clsBranch* drawnWire = ctx.Editing().WireInProgress();
  for (const clsPart& p : ctx.Parts()) {
    if (p.Owner() != &ctx.Parts()) return "part " + p.Key + " has another owner";
    for (const clsPin& pin : p.Pins) {
      if (pin.Part != &p) return "pin " + PinLabel(&pin) + " names another part";
      if (!pin.Branch) continue;
      // The wire being drawn belongs to no node and so is missing from the set; it has its own
      // checks below.
      const bool drawing = drawnWire && pin.Branch == drawnWire;
      if (drawing) continue;
      if (!branches.count(pin.Branch)) return "pin " + PinLabel(&pin) + " names a lost branch";
      if (pin.Branch->StartPin() != &pin && pin.Branch->EndPin() != &pin)
        return "pin " + PinLabel(&pin) + " is not an end of its branch";
    }
    // A part may be hidden only while one is being dragged.
    if (!p.Visible() && !ed.DraggingPart) return "part " + p.Key + " stays hidden";
  }
  if (ed.DrawingWire != (drawnWire != nullptr))
    return "DrawingWire and the wire being drawn differ";
  if (drawnWire) {
    if (drawnWire->Node) return "the wire being drawn belongs to a node";
    const clsPin* s = drawnWire->StartPin();
    // Only the start pin is required, as an unfinished wire need not have an end.
    if (!s || s->Branch != drawnWire) return "the wire being drawn lost its start pin";
    if (!parts.count(s->Part)) return "the wire being drawn starts on a removed part";
    // The mouse may be over a segment of the unfinished wire, so these must be in the set before
    // ObjUnderMouse is checked.
    for (const clsWire& w : drawnWire->Wires) wires.insert(&w);
  }
  // Compares addresses without following them, since the object may be gone.
  if (auto p = std::get_if<clsPart*>(&ed.ObjUnderMouse); p && !parts.count(*p))
    return "ObjUnderMouse names a removed part";
  if (auto w = std::get_if<clsWire*>(&ed.ObjUnderMouse); w && !wires.count(*w))
    return "ObjUnderMouse names a removed segment";
  if (auto c = std::get_if<clsCorner>(&ed.ObjUnderMouse);
      c && (!wires.count(c->HWire) || !wires.count(c->VWire)))
    return "ObjUnderMouse names a removed corner";
  return {};
}

// Runs both modes with symbolic and numeric results, four combinations in all. Above 40 parts,
// only the refusal text and the repeated run are checked.
void CheckAnalyses(Session& ctx) {
  const AnalysisMode mode = ctx.Mode;
  const bool numeric = ctx.Options.NumericResults;
  const bool small = ctx.Parts().Count() <= 40;
  const bool typeset = small && OnlyPlainValues(ctx);
  for (int m = 0; m < 2; ++m) {
    for (bool num : {false, true}) {
      ctx.Mode = static_cast<AnalysisMode>(m);
      ctx.Options.NumericResults = num;
      AnalysisOptions fast;
      fast.writeScript = false;
      const AnalysisResult quick = ExtractEquations(ctx, fast);
      if (quick.stopped && quick.stopMessage.text.empty()) Fail("a refusal without a text");
      if (small) CheckGatheredEquationsHold(ctx, quick);
      // A second run must not see anything of the first.
      const AnalysisResult again = ExtractEquations(ctx, fast);
      if (again.equations != quick.equations || again.stopped != quick.stopped)
        Fail("a second run differs", Describe(quick) + "---\n" + Describe(again) + DumpModel(ctx));
      if (!small) continue;
      // Default options this time, to compare with the run that had writeScript off.
      const AnalysisResult full = ExtractEquations(ctx);
      if (full.equations != quick.equations || full.stopped != quick.stopped)
        Fail("the script changes the equations", Describe(quick) + "---\n" + Describe(full));
      if (full.stopped && full.copyEnabled) Fail("a stopped run may be copied");
      if (!typeset || full.stopped) continue;
      for (const EquationItem& e : full.equations) {
        CountingMessages complaints;
        NullSurface surface;
        TypesetEquation(e.equation, surface, complaints);
        if (complaints.count)
          Fail("an equation of the list does not typeset", e.equation + "\n" + complaints.last);
      }
    }
  }
  // The caller's settings are put back, as CheckSavedCopyLoads and others read them from the
  // session. The failures above abort, so no other way out needs this.
  ctx.Mode = mode;
  ctx.Options.NumericResults = numeric;
}

// Compares in stages: the description after loading, the text written again, the soundness of the
// copy, then its equations. A difference is thus reported at the earliest stage that shows it.
void CheckSavedCopyLoads(Session& ctx) {
  const CircuitDescription saved = DescribeCircuit(ctx.Schematic());
  const std::string text = WriteCircuitJson(saved);
  auto loaded = LoadCircuitText(text);
  if (auto* error = std::get_if<CircuitFileError>(&loaded))
    Fail("a saved circuit does not load", error->Describe() + "\n" + text + "\n" + DumpModel(ctx));
  Session copy(std::move(std::get<std::unique_ptr<Circuit>>(loaded)));
  if (!(DescribeCircuit(copy.Schematic()) == saved))
    Fail("a loaded circuit differs from the saved one", text);
  if (WriteCircuitJson(DescribeCircuit(copy.Schematic())) != text)
    Fail("saving again changes the text", text);
  if (std::string broken = BrokenInvariant(copy); !broken.empty())
    Fail("a loaded circuit is unsound: " + broken, text);
  AnalysisOptions fast;
  fast.writeScript = false;
  // Set by hand so that both sessions analyse under equal settings; otherwise a difference could
  // come from these and not from the circuit.
  copy.Mode = ctx.Mode;
  copy.Options.NumericResults = ctx.Options.NumericResults;
  const AnalysisResult mine = ExtractEquations(ctx, fast);
  const AnalysisResult theirs = ExtractEquations(copy, fast);
  if (mine.equations != theirs.equations || mine.stopped != theirs.stopped)
    Fail("a loaded circuit analyses differently",
         Describe(mine) + "---\n" + Describe(theirs) + text);
}

}  // namespace kes::fuzz
