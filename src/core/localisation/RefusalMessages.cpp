/*
 * Turns refusals into keyed messages and shows them through the user services, with the icon
 * translated and the name put in front as asked. The two overloads for optional and list input
 * also tell the caller whether anything was refused.
 */
#include "localisation/RefusalMessages.h"

#include <string>

namespace kes {

namespace {

MsgIcon IconOf(RuleRefusal::Icon icon) {
  switch (icon) {
    case RuleRefusal::Icon::None:
      return MsgIcon::None;
    case RuleRefusal::Icon::Information:
      return MsgIcon::Information;
    case RuleRefusal::Icon::Exclamation:
      return MsgIcon::Exclamation;
    case RuleRefusal::Icon::Error:
      return MsgIcon::Error;
  }
  // Reached only by a value outside the enumerators.
  return MsgIcon::None;
}

}  // namespace

MsgAnswer ShowRefusal(const UserServices& services, const RuleRefusal& refusal) {
  std::string before;
  // For the name R1, Colon gives R1 followed by a colon and a space, and Quoted gives it in quotes
  // with no space after; otherwise the lead stays empty.
  if (refusal.lead == RuleRefusal::NameLead::Colon) before = refusal.name + ": ";
  if (refusal.lead == RuleRefusal::NameLead::Quoted) before = "\"" + refusal.name + "\"";
  return services.ShowKeyed(refusal.promptKey, refusal.titleKey, IconOf(refusal.icon), before);
}

bool ShowRefused(const UserServices& services, const std::optional<RuleRefusal>& refused) {
  if (refused) ShowRefusal(services, *refused);
  return refused.has_value();
}

bool ShowRefused(const UserServices& services, const std::vector<RuleRefusal>& refused) {
  for (const RuleRefusal& r : refused) ShowRefusal(services, r);
  return !refused.empty();
}

}  // namespace kes
