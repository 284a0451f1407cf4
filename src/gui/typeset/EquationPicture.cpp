/*
 * Typesets onto a fresh surface and returns its image by value, so it outlives the surface.
 */
#include "typeset/EquationPicture.h"

#include "typeset/QtEqSurface.h"
#include "typeset/TypesetEquation.h"

namespace kes::gui {

QImage TypesetEquationImage(std::string_view text, IMessageService& messages) {
  QtEqSurface surface;
  TypesetEquation(text, surface, messages);
  return surface.Image();
}

}  // namespace kes::gui
