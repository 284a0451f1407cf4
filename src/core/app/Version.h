#pragma once

namespace kes {

// The program's version, "MAJOR.MINOR.PATCH".
const char* Version();

}  // namespace kes
