#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/Catalogue.h"
#include "model/Point.h"
#include "model/clsPins.h"
#include "model/clsValues.h"

namespace kes {

class clsParts;

// One component, ground symbol or junction dot. Owns its pins and values. Not copyable: pins,
// branches and the editor refer to it by address.
class clsPart {
 public:
  clsPart();
  clsPart(const clsPart&) = delete;
  clsPart& operator=(const clsPart&) = delete;

  std::string Key;  // unique in Parts; empty only while the part is being added
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t TextWidth = 0;
  std::int32_t TextHeight = 0;
  bool Selected = false;
  clsValues Values;
  clsPins Pins;
  // Name of the symbol bitmap for the class, rotation and mirroring ("NPN90F"); the drawing
  // loads the picture by this name. Width and Height are that bitmap's size.
  std::string Picture;
  std::int32_t Left = 0;
  std::int32_t Top = 0;

  // The collection holding the part (back-reference); nullptr until it is added.
  clsParts* Owner() const { return owner_; }

  const std::string& Class() const { return class_; }
  // True when the class is `cls`, compared without regard to case.
  bool IsClass(std::string_view cls) const;
  // Sets the class; the first time also creates the catalogue's pins and default values.
  void Class(std::string_view cls);
  // The same for a class the caller has already found in the catalogue.
  void Class(const Catalogue::ClassEntry& cls);

  int Rotation() const { return rotation_; }
  // Turns to an absolute rotation (0, 90, 180, 270; "R", "L", "C" only 0 or 90).
  void Rotation(int v);
  bool Flipped() const { return flipped_; }
  void Flipped(bool f);
  // A quarter turn counter-clockwise.
  void Rotate90();
  // Mirror left-right / top-bottom.
  void FlipH();
  void FlipV();

  // True when every pin is connected (also for a part without pins).
  bool AllPinsConnected() const;
  // (Left + Width \ 2, Top + Height \ 2).
  Point Center() const;

  bool Visible() const { return visible_; }
  // A change tells Redraw; assigning the same value does nothing.
  void Visible(bool newVisible);

 private:
  friend class clsParts;
  void RefreshPicture();
  // One quarter turn of every pin, with w the symbol's width before the turn.
  void RotatePins(int w);
  void MirrorPinsX();
  void MirrorPinsY();
  bool IsDot() const;
  bool IsFamily(Catalogue::Family f) const;
  void SetClass(const Catalogue::ClassEntry* entry, std::string_view cls);

  clsParts* owner_ = nullptr;
  std::string class_;
  // The class's catalogue entry, kept so that turning and mirroring need not look it up again;
  // nullptr for a class the catalogue does not know.
  const Catalogue::ClassEntry* entry_ = nullptr;
  int rotation_ = 0;
  bool flipped_ = false;
  bool visible_ = true;
};

}  // namespace kes
