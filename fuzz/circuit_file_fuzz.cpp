// Feeds arbitrary texts to the circuit file loader. A refused file must say why; an accepted one
// must give a sound model that saves, loads back unchanged and analyses without fault.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "app/Session.h"
#include "fileformat/CircuitModelIO.h"
#include "support/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto loaded = kes::LoadCircuitText(text);
  if (auto* error = std::get_if<kes::CircuitFileError>(&loaded)) {
    if (error->what.empty()) kes::fuzz::Fail("a refusal that does not say why", text);
    return 0;
  }
  kes::Session ctx(std::move(std::get<std::unique_ptr<kes::Circuit>>(loaded)));
  if (std::string broken = kes::fuzz::BrokenInvariant(ctx); !broken.empty())
    kes::fuzz::Fail("a loaded circuit is unsound: " + broken, text);
  kes::fuzz::CheckSavedCopyLoads(ctx);
  kes::fuzz::CheckAnalyses(ctx);
  return 0;
}
