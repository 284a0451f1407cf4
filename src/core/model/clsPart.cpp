#include "model/clsPart.h"

#include "base/TextCase.h"
#include "model/Catalogue.h"
#include "model/Circuit.h"
#include "model/clsParts.h"

namespace kes {

clsPart::clsPart() {
  Pins.Part = this;
}

bool clsPart::IsClass(std::string_view cls) const {
  return EqualsNoCase(class_, cls);
}
bool clsPart::IsDot() const {
  return entry_ && entry_->Kind == Catalogue::Family::Dot;
}

void clsPart::Class(std::string_view cls) {
  const Catalogue::ClassEntry* entry = Catalogue::FindClass(cls);
  SetClass(entry, entry ? entry->Name : cls);
}

void clsPart::Class(const Catalogue::ClassEntry& cls) {
  SetClass(&cls, cls.Name);
}

void clsPart::SetClass(const Catalogue::ClassEntry* entry, std::string_view cls) {
  class_.assign(cls);
  entry_ = entry;
  RefreshPicture();
  if (Pins.Count() == 0 && entry) {
    // The catalogue's keys are distinct and the lists empty: nothing to check as they are added.
    Pins.AddFresh(entry->Pins);
    Values.AddFresh(entry->Values);
    // The pins are laid out for rotation 0; turn them with the sizes they pass through.
    SymbolSize base = Catalogue::SizeOf(*entry, 0).value_or(SymbolSize{Width, Height});
    int w = Width, h = Height;
    Width = base.Width;
    Height = base.Height;
    if (flipped_) MirrorPinsX();
    int turns = rotation_ / 90;
    int tw = base.Width, th = base.Height;
    for (int i = 0; i < turns; ++i) {
      RotatePins(tw);
      std::swap(tw, th);
    }
    Width = w;
    Height = h;
  }
}

void clsPart::RefreshPicture() {
  Catalogue::AssignSymbolName(Picture, class_, rotation_, flipped_);
  // A name without a bitmap (a caller's error) keeps the last size.
  if (!entry_) return;
  if (auto size = Catalogue::SizeOf(*entry_, rotation_, flipped_)) {
    Width = size->Width;
    Height = size->Height;
  }
}

void clsPart::RotatePins(int w) {
  for (clsPin& pin : Pins) {
    pin.Orientation((pin.Orientation() + 90) % 360);
    pin.Center = {pin.Center.Y, w - 1 - pin.Center.X};
  }
}

void clsPart::MirrorPinsX() {
  for (clsPin& pin : Pins) {
    if (pin.Orientation() % 180 == 0) pin.Orientation((pin.Orientation() + 180) % 360);
    pin.Center.X = Width - pin.Center.X - 1;
  }
}

void clsPart::MirrorPinsY() {
  for (clsPin& pin : Pins) {
    if (pin.Orientation() % 180 == 90) pin.Orientation((pin.Orientation() + 180) % 360);
    pin.Center.Y = Height - pin.Center.Y - 1;
  }
}

void clsPart::Rotation(int v) {
  if (IsDot()) return;
  v = v - (v % 90);
  int n = (((v - rotation_ + 360) % 360) + 360) % 360 / 90;
  // Each quarter turn swaps the symbol's sides: the next one turns about the new width.
  int w = Width, h = Height;
  for (int i = 0; i < n; ++i) {
    RotatePins(w);
    std::swap(w, h);
  }
  rotation_ = v;
  RefreshPicture();
}

void clsPart::Flipped(bool f) {
  if (IsDot() || f == flipped_) return;
  if (rotation_ % 180 != 0) {
    MirrorPinsY();
  } else {
    MirrorPinsX();
  }
  flipped_ = f;
  RefreshPicture();
}

bool clsPart::IsFamily(Catalogue::Family f) const {
  return entry_ && entry_->Kind == f;
}

void clsPart::Rotate90() {
  if (IsDot()) return;
  RotatePins(Width);
  rotation_ = (rotation_ + 90) % (IsFamily(Catalogue::Family::Passive) ? 180 : 360);
  RefreshPicture();
}

// A two-pin symbol mirrored along its axis is its half turn; across its axis it is unchanged.
// The ground symbol's axis is its lead, across the pin direction of the two-pin symbols, so it
// takes the half turn on the other mirror.
void clsPart::FlipH() {
  if (IsDot()) return;
  MirrorPinsX();
  if (IsFamily(Catalogue::Family::Transistor)) {
    flipped_ = !flipped_;
    if (rotation_ % 180 == 90) rotation_ = (rotation_ + 180) % 360;
  } else if (IsFamily(Catalogue::Family::Ground)) {
    if (rotation_ % 180 == 90) rotation_ = (rotation_ + 180) % 360;
  } else if (!IsFamily(Catalogue::Family::Passive)) {
    if (rotation_ % 180 == 0) rotation_ = (rotation_ + 180) % 360;
  }
  RefreshPicture();
}

void clsPart::FlipV() {
  if (IsDot()) return;
  MirrorPinsY();
  if (IsFamily(Catalogue::Family::Transistor)) {
    flipped_ = !flipped_;
    if (rotation_ % 180 == 0) rotation_ = (rotation_ + 180) % 360;
  } else if (IsFamily(Catalogue::Family::Ground)) {
    if (rotation_ % 180 == 0) rotation_ = (rotation_ + 180) % 360;
  } else if (!IsFamily(Catalogue::Family::Passive)) {
    if (rotation_ % 180 == 90) rotation_ = (rotation_ + 180) % 360;
  }
  RefreshPicture();
}

bool clsPart::AllPinsConnected() const {
  for (const clsPin& pin : Pins) {
    if (!pin.Connected()) return false;
  }
  return true;
}

Point clsPart::Center() const {
  return {Left + Width / 2, Top + Height / 2};
}

void clsPart::Visible(bool newVisible) {
  if (newVisible == visible_) return;
  visible_ = newVisible;
  if (owner_) owner_->Schematic().Changed.Emit({CircuitChange::Kind::Redraw});
}

}  // namespace kes
