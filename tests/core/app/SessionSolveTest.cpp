/*
 * Checks how a session's circuit is solved in the background and how the answer is shown. The job
 * tests load a netlist into a Session, store an analysis result with Analyse, and only then start
 * a SolveJob; Wait brings the answer back, and the session holds it only as long as the result it
 * came from. Mode changes are checked on the circuit itself, through its values and its undo
 * steps. The text tests mostly take a hand-made solution or check instead, so that exact wording
 * can be compared without a solve.
 */
#include "app/SessionSolve.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "analysis/ScriptConsumers.h"
#include "app/Session.h"
#include "app/SessionAnalysis.h"
#include "app/SolveTexts.h"
#include "fileformat/CircuitSource.h"
#include "model/clsPart.h"

namespace kes::test {
namespace {

std::unique_ptr<Circuit> Netlist(const std::string& text) {
  auto loaded = LoadCircuitFromText("test.cir", text);
  // ADD_FAILURE records the loader's message but does not return. On a failed load the std::get
  // below then throws, so no test goes on with a missing circuit.
  if (auto* error = std::get_if<std::string>(&loaded)) ADD_FAILURE() << *error;
  return std::move(std::get<LoadedCircuit>(loaded).circuit);
}

constexpr const char* kDivider = "divider\nV1 in 0 DC 5\nR1 in out 1k\nR2 out 0 1k\n.end\n";

// A fully symbolic RC ladder: its solution takes long enough to be cancelled.
std::string Ladder(int sections) {
  std::string text = "ladder\nV1 n0 0 DC 1\n";
  for (int i = 1; i <= sections; ++i) {
    // Each section hangs on the node of the one before: i = 1 adds R1 from n0 to n1 and C1 from n1
    // to ground, i = 2 adds R2 from n1 to n2, and so on.
    text += "R" + std::to_string(i) + " n" + std::to_string(i - 1) + " n" + std::to_string(i) +
            " 1k\nC" + std::to_string(i) + " n" + std::to_string(i) + " 0 1u\n";
  }
  return text;
}

// StartSolve works on the result stored here and refuses to start without one. Calling this again
// replaces the result, which also makes work already running on the old one obsolete.
void Analyse(Session& session) {
  AnalysisOptions options;
  options.keepParsed = true;
  session.SetLastResult(ExtractEquations(session, options));
}

// The pointer leads into the given solution, so it must not be used once the session drops that
// solution. An unknown that is not listed gives null, hence the assertion before the caller reads
// it.
const SolvedUnknown* Find(const ExactSolution& solution, const std::string& unknown) {
  for (const SolvedUnknown& s : solution.solutions)
    if (s.unknown == unknown) return &s;
  return nullptr;
}

TEST(SolveJobTest, SolvesTheLastResultOnAWorkerAndKeepsItBesideTheResult) {
  Session session(Netlist(kDivider));
  SolveJob job(session);
  EXPECT_FALSE(job.StartSolve()) << "nothing to solve before an analysis";
  Analyse(session);
  ASSERT_TRUE(job.StartSolve());
  EXPECT_EQ(job.Wait(), SolveJob::Finished::Solution);
  EXPECT_FALSE(job.Running());
  ASSERT_TRUE(session.LastSolution());
  const SolvedUnknown* v2 = Find(*session.LastSolution(), "v2");
  ASSERT_NE(v2, nullptr);
  // The component names stay as symbols although the netlist gives values: the divider ratio
  // R2/(R1 + R2) times the source's VDC1/s.
  EXPECT_EQ(v2->expression, "R2*VDC1/((R1 + R2)*s)");
  // The solution goes with its result.
  session.ClearLastResult();
  EXPECT_FALSE(session.LastSolution());
}

TEST(SolveJobTest, WorkOnAResultThatIsNoLongerCurrentIsDropped) {
  // A new analysis while the worker runs, and a change of the circuit.
  for (const bool reanalyse : {true, false}) {
    SCOPED_TRACE(reanalyse ? "re-analysed" : "forgotten");
    Session session(Netlist(kDivider));
    SolveJob job(session);
    Analyse(session);
    ASSERT_TRUE(job.StartSolve());
    if (reanalyse) {
      // The circuit has not changed, so the new equations are the same, yet the running answer
      // must still be dropped: it belongs to the replaced result.
      Analyse(session);
    } else {
      session.ClearLastResult();
    }
    // Without this wait the solution could be absent merely because the worker had not ended, and
    // the check below would prove nothing.
    job.Wait();
    EXPECT_FALSE(session.LastSolution());
  }
}

TEST(SolveJobTest, CancelFreesTheJobAtOnceAndDropsTheAnswer) {
  Session session(Netlist(Ladder(12)));
  SolveJob job(session);
  Analyse(session);
  ASSERT_TRUE(job.StartSolve());
  const auto before = std::chrono::steady_clock::now();
  job.Cancel();
  // The ladder's solve takes far longer than this bound, so Cancel must return without waiting for
  // the worker to end.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
  EXPECT_FALSE(job.Running());
  EXPECT_EQ(job.Poll(), SolveJob::Finished::Nothing);
  EXPECT_FALSE(session.LastSolution());
  // The next solve starts while the cancelled worker may still be ending.
  session.ReplaceDocument(std::make_unique<SchematicDocument>(Netlist(kDivider)));
  Analyse(session);
  ASSERT_TRUE(job.StartSolve());
  EXPECT_EQ(job.Wait(), SolveJob::Finished::Solution);
}

TEST(SolveJobTest, TheSearchForConsistentModesRunsOnTheWorker) {
  Session session(Netlist(kDivider));
  SolveJob job(session);
  // No analysis comes first: unlike a solve, the search starts without a stored result.
  ASSERT_TRUE(job.StartModeSearch());
  EXPECT_FALSE(job.StartSolve()) << "one piece of work at a time";
  EXPECT_EQ(job.Wait(), SolveJob::Finished::ModeSearch);
  EXPECT_TRUE(job.LastSearch());
}

TEST(ApplyModesTest, SetsEveryModeAsOneUndoableStep) {
  Session session(
      Netlist("stage\nV1 b 0 DC 1\nV2 c 0 DC 10\nD1 b 0 dx mode=active\nQ1 c b 0 qn "
              "mode=active\n.model dx D\n.model qn NPN\n"));
  ASSERT_NE(session.Parts().Find("D1"), nullptr);
  ASSERT_NE(session.Parts().Find("Q1"), nullptr);
  // The lambda looks the part up anew on each call and returns a copy, so the diode's mode saved
  // below keeps its old text after the change and can be compared after the undo.
  auto Mode = [&](const char* part) {
    return session.Parts().Find(part)->Values.Find("Mode")->Value;
  };
  const std::string diode = Mode("D1");
  const std::size_t steps = session.Document().StepCount();

  // Q9 is not in the circuit. It is passed over, and the call still succeeds for the two parts
  // that exist.
  EXPECT_TRUE(ApplyModes(session, {{{"D1", "cutoff"}, {"Q1", "saturated"}, {"Q9", "active"}}}));
  EXPECT_EQ(Mode("D1"), "cutoff");
  EXPECT_EQ(Mode("Q1"), "saturated");
  EXPECT_EQ(session.Document().StepCount(), steps + 1);
  EXPECT_EQ(session.Document().UndoLabel(), session.Text("Step_Modes"));
  // Applying the same modes again changes nothing and records nothing.
  EXPECT_FALSE(ApplyModes(session, {{{"D1", "cutoff"}, {"Q1", "saturated"}}}));
  EXPECT_EQ(session.Document().StepCount(), steps + 1);

  // A single undo must bring both parts back, since they were changed in one step.
  ASSERT_TRUE(session.Document().Undo());
  EXPECT_EQ(Mode("D1"), diode);
  EXPECT_EQ(Mode("Q1"), "active");
}

// A hand-made solution with everything the solver may give, as the window and the copies show
// it.
ExactSolution Filled() {
  // The fields need not agree with each other: the expression has two poles while five are listed.
  // The texts print each field as it stands, which lets one entry cover many forms.
  ExactSolution solution;
  SolvedUnknown v2;
  v2.unknown = "v2";
  v2.expression = "(2*s + 3)/(s^2 + 3*s + 2)";
  v2.expanded = true;
  // Poles and residues pair up by index. A repeated pole raises the power: the two zeros with 0.5
  // and 0.25 print as 0.5/s + 0.25/s^2.
  v2.poles = {{-1, 0}, {-2, 0}, {0, 0}, {0, 0}, {-1, 2}};
  v2.residues = {{1, 0}, {1, 0}, {0.5, 0}, {0.25, 0}, {0, -1.5}};
  // Coefficients start at the constant term: the 0 is left out and the 4 prints as 4*s.
  v2.polynomial = {0, 4};
  v2.time = "exp(-t) + exp(-2*t)";
  solution.solutions.push_back(v2);
  SolvedUnknown v3;
  v3.unknown = "v3";
  v3.expression = "R2*VDC1/((R1 + R2)*s)";
  solution.solutions.push_back(v3);
  // One check holds and one fails, because only the failed one may add a line to the solution's
  // text.
  solution.modeChecks = {{"D1", "active", true, "ID", 0.002, 0},
                         {"Q1", "active", false, "VCE", 0.05, 0.2}};
  return solution;
}

TEST(SolutionTextTest, TextAndMatlabCopies) {
  const ExactSolution solution = Filled();
  EXPECT_EQ(PartialFractionText(solution.solutions[0]),
            "1/(s + 1) + 1/(s + 2) + 0.5/s + 0.25/s^2 + (0 - 1.5i)/(s - (-1 + 2i)) + 4*s");
  EXPECT_EQ(PartialFractionText(solution.solutions[1]), "");
  EXPECT_EQ(SolutionText(solution, nullptr),
            "v2 = (2*s + 3)/(s^2 + 3*s + 2)\n"
            "  = 1/(s + 1) + 1/(s + 2) + 0.5/s + 0.25/s^2 + (0 - 1.5i)/(s - (-1 + 2i)) + 4*s\n"
            "v2(t) = exp(-t) + exp(-2*t)\n"
            "v3 = R2*VDC1/((R1 + R2)*s)\n" +
                BrokenModeText(nullptr, solution.modeChecks[1]) + "\n");
  // Functions (exp) and exponents are not symbols; t is, once there is a time response.
  EXPECT_EQ(SolutionMatlab(solution),
            "syms R1 R2 VDC1 s t\n"
            "v2 = (2*s + 3)/(s^2 + 3*s + 2);\n"
            "v2_t = exp(-t) + exp(-2*t);\n"
            "v3 = R2*VDC1/((R1 + R2)*s);\n");
}

// The MATLAB copy runs as it is in GNU Octave with its symbolic package: every symbol declared,
// functions and numbers left alone.
TEST(SolutionTextTest, TheMatlabCopyRunsInOctave) {
  Session session(Netlist(kDivider));
  SolveJob job(session);
  Analyse(session);
  ASSERT_TRUE(job.StartSolve());
  ASSERT_EQ(job.Wait(), SolveJob::Finished::Solution);
  // Each check subtracts the expected formula and simplifies, as equal formulas may be written
  // differently.
  const std::vector<test::ConsumerCase> cases = {
      {"divider",
       SolutionMatlab(*session.LastSolution()),
       {"isequal(simplify(v2 - R2*VDC1/((R1 + R2)*s)), sym(0))"}},
      {"filled",
       SolutionMatlab(Filled()),
       {"isequal(simplify(v2_t - (exp(-t) + exp(-2*t))), sym(0))",
        "isequal(simplify(v3*(R1 + R2)*s - R2*VDC1), sym(0))"}},
  };
  const auto outcome = test::ScriptConsumers::RunOctave(cases);
  if (!outcome) GTEST_SKIP() << "GNU Octave with its symbolic package is not installed";
  for (const test::ConsumerCase& c : cases) {
    SCOPED_TRACE(c.label + "\n" + c.script);
    const auto it = outcome->find(c.label);
    ASSERT_NE(it, outcome->end());
    // The outcome has one character per check, '1' for true, so the divider must give "1" and the
    // filled solution "11".
    EXPECT_EQ(it->second.checks, std::string(c.checks.size(), '1')) << it->second.printed;
  }
}

// The side named is the one the value misses: 0.05 lies below 0.2 and needs >= 0.2, while 0.9 lies
// above 0.7 and needs <= 0.7. A check that holds gives an empty text.
TEST(SolutionTextTest, ABrokenModeNamesThePartTheValueAndTheSideItNeeds) {
  struct Case {
    ModeCheck check;
    std::string text;
  };
  const Case cases[] = {
      {{"Q1", "active", false, "VCE", 0.05, 0.2},
       "Q1 (active): VCE = 0.05 breaks its mode, which needs >= 0.2"},
      {{"D1", "cutoff", false, "VD", 0.9, 0.7},
       "D1 (cutoff): VD = 0.9 breaks its mode, which needs <= 0.7"},
      {{"D2", "active", true, "ID", 1e-3, 0}, ""},
  };
  // The English texts as the language file has them.
  class English final : public ITextSource {
   public:
    std::optional<std::string> Find(std::string_view key) const override {
      // The last placeholder takes the relation and the limit together, such as ">= 0.2".
      if (key == "Solve_ModeBroken") return "%1 (%2): %3 = %4 breaks its mode, which needs %5";
      return std::nullopt;
    }
  } english;
  for (const Case& c : cases) EXPECT_EQ(BrokenModeText(&english, c.check), c.text);
}

TEST(SolutionTextTest, ATooLargeAnswerTellsItsSizeFromTheLimitAndOffersWhatIsLeft) {
  class Texts final : public ITextSource {
   public:
    std::optional<std::string> Find(std::string_view key) const override {
      if (key == "Solve_TooLarge_MsgBox_Prompt") return "%1 > %2: numeric or chosen";
      if (key == "Solve_TooLargeNumeric_MsgBox_Prompt") return "%1 > %2: chosen";
      return std::nullopt;
    }
  } texts;
  EXPECT_EQ(TooLargeText(&texts, 6.41e24, 1e6, false), "6.41e+24 > 1e+06: numeric or chosen");
  // Numeric values already: only the chosen unknowns are left to offer.
  EXPECT_EQ(TooLargeText(&texts, 6.41e24, 1e6, true), "6.41e+24 > 1e+06: chosen");
  // Just past the limit: the digits that tell them apart.
  EXPECT_EQ(TooLargeText(&texts, 1002001, 1e6, true), "1.002e+06 > 1e+06: chosen");
}

}  // namespace
}  // namespace kes::test
