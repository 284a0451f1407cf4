#pragma once

#include <functional>

#include "app/Session.h"

namespace kes {

// Before the session's document goes (New, Open, Quit, closing the window): when it holds unsaved
// changes, asks Save / Discard / Cancel. Save runs `save`, which asks for a name when needed and
// tells the user why it failed; only a save that succeeded lets the document go. True when the
// caller may go on; an unmodified document goes without a question.
bool MayDropDocument(Session& session, const std::function<bool()>& save);

}  // namespace kes
