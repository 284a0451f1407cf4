#include "app/Version.h"

namespace kes {

const char* Version() {
  return KES_VERSION;
}

}  // namespace kes
