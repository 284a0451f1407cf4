#pragma once

#include <string>
#include <string_view>

namespace kes {
class Session;
}

namespace kes::fuzz {

// Prints what broke, with the detail, and aborts so that libFuzzer keeps the input.
[[noreturn]] void Fail(std::string_view what, std::string_view detail = {});

// The first structural rule of the model and the editor state that does not hold, or an empty
// text: back-references agree, every node is a connected tree of branches through junction
// dots, segments are orthogonal and joined from pin to pin (a model built without drawing has
// none), the editor names only live objects.
std::string BrokenInvariant(const Session& ctx, bool drawn = true);

// A readable dump of the model, printed with a failure.
std::string DumpModel(const Session& ctx);

// Runs the analysis in both modes, with and without numbers (the script only for small
// circuits, it is quadratic), and checks what each run leaves: a completed run lists its
// equations, a stopped run has no code and a message, and skipping the script never changes the
// equations; on small circuits, a run completed without warnings leaves out no gathered equation
// that fails where its list puts the unknowns. Leaves the session's analysis settings as they
// were.
void CheckAnalyses(Session& ctx);

// Saves the model as a circuit file, loads it again and checks that the same circuit comes back
// and analyses alike.
void CheckSavedCopyLoads(Session& ctx);

}  // namespace kes::fuzz
