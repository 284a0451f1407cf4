#pragma once

#include <optional>
#include <vector>

#include "model/RuleRefusal.h"
#include "platform/UserServices.h"

namespace kes {

// Shows what the schematic's rules refused, with an Ok button: the name leads the text as the
// refusal asks.
MsgAnswer ShowRefusal(const UserServices& services, const RuleRefusal& refusal);
// Shows the refusals, if any, in order; true when there was one.
bool ShowRefused(const UserServices& services, const std::optional<RuleRefusal>& refused);
bool ShowRefused(const UserServices& services, const std::vector<RuleRefusal>& refused);

}  // namespace kes
