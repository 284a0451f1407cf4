/*
 * Clears or redirects the reference to what lies under the pointer when that object is about to
 * go; anything else under the pointer stays.
 */
#include "editor/EditorState.h"

namespace kes {

void EditorState::Forget(const clsPart* part) {
  if (auto p = std::get_if<clsPart*>(&ObjUnderMouse); p && *p == part) ObjUnderMouse = OnCanvas{};
}

void EditorState::Forget(const clsWire* wire, clsWire* successor) {
  if (auto w = std::get_if<clsWire*>(&ObjUnderMouse); w && *w == wire) {
    if (successor) {
      *w = successor;
    } else {
      ObjUnderMouse = OnCanvas{};
    }
  } else if (auto c = std::get_if<clsCorner>(&ObjUnderMouse)) {
    // A corner refers to two wires, so losing either without a successor drops the whole corner.
    if (c->HWire == wire || c->VWire == wire) {
      if (!successor) {
        ObjUnderMouse = OnCanvas{};
      } else if (c->HWire == wire) {
        c->HWire = successor;
      } else {
        c->VWire = successor;
      }
    }
  }
}

void EditorState::Forget(const clsBranch& branch) {
  for (const clsWire& w : branch.Wires) Forget(&w);
}

}  // namespace kes
