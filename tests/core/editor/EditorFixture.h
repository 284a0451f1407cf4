#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/Session.h"
#include "editor/FakeEditorView.h"
#include "editor/PropertiesModel.h"
#include "editor/SchematicEditor.h"
#include "support/RecordingMessages.h"

namespace kes {
inline void PrintTo(const Point& p, std::ostream* os) {
  *os << "(" << p.X << ", " << p.Y << ")";
}
}  // namespace kes

namespace kes::test {

// Counts the model's redraw requests.
class CountingHooks final : public IViewHooks {
 public:
  void RedrawSchematic() override { ++redraws; }
  int redraws = 0;
};

// A whole description of the schematic, for "nothing changed" comparisons.
std::string DumpModel(const Session& ctx);

// Checks the structural rules of the model and the editor state; returns the broken ones.
std::vector<std::string> BrokenInvariants(Session& ctx);

// An empty schematic with an editor driven the way a user drives it: pointer positions are
// canvas pixels, palette drops name the canvas point where the button goes up.
class EditorTest : public ::testing::Test {
 protected:
  EditorTest() {
    ctx.SetTextSource(&texts);
    ctx.SetMessageService(&messages);
    ctx.SetViewHooks(&hooks);
  }

  void Move(double x, double y, int buttons = 0) { editor.MouseMove(buttons, 0, x, y); }
  void Press(double x, double y, int button = kLeftButton) {
    Move(x, y);
    editor.MouseDown(button, 0, x, y);
  }
  void Release(double x, double y, int button = kLeftButton) { editor.MouseUp(button, 0, x, y); }
  void Click(double x, double y) {
    Press(x, y);
    Release(x, y);
  }
  // A press on a part's body, a drag through the points and a release at the last one.
  void Drag(double x0, double y0, const std::vector<std::pair<double, double>>& path) {
    Press(x0, y0);
    for (auto [x, y] : path) Move(x, y, kLeftButton);
    Release(path.back().first, path.back().second);
  }
  void RightClick(double x, double y, std::optional<MenuCommand> answer) {
    view.menuAnswers.push_back(answer);
    Press(x, y, kRightButton);
    Release(x, y, kRightButton);
  }

  // Window position of a canvas point with the fake's viewport, scroll and zoom.
  int WindowX(double cx) const {
    return view.CanvasWindowLeft() + view.Shown(static_cast<int>(cx));
  }
  int WindowY(double cy) const { return view.CanvasWindowTop() + view.Shown(static_cast<int>(cy)); }
  // Drags a part of the class from its palette box to the canvas point and releases there.
  clsPart* Drop(const std::string& cls, double cx, double cy);
  // The same with the release at a window position.
  void PaletteDragTo(const std::string& cls, const std::vector<std::pair<int, int>>& windowPath);

  clsPart& PartNamed(const std::string& key) { return ctx.Parts().Item(key); }
  clsPin& PinOf(const std::string& part, const std::string& pin) {
    return PartNamed(part).Pins.Item(pin);
  }
  Point PinPos(const std::string& part, const std::string& pin) {
    return PinOf(part, pin).CanvasPosition();
  }
  void ClickPin(const std::string& part, const std::string& pin) {
    Point p = PinPos(part, pin);
    Click(p.X, p.Y);
  }
  void ExpectSound() {
    auto broken = BrokenInvariants(ctx);
    for (const auto& b : broken) ADD_FAILURE() << b;
  }

  FakeTexts texts;
  RecordingMessages messages;
  CountingHooks hooks;
  Session ctx;
  FakeEditorView view;
  SchematicEditor editor{ctx.Editing(), view};
};

}  // namespace kes::test
