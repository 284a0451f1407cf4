// Decodes a byte string into a session of editor events (pointer moves, presses, releases,
// palette drops, keys, menu commands, the properties dialog, answers to questions) and drives
// the core editor handlers with them through a fake window. After every event the model and
// the editor state must be sound; at the end the schematic must save, load back and analyse.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Session.h"
#include "app/UndoCommands.h"
#include "document/SchematicDocument.h"
#include "editor/EditorView.h"
#include "editor/PropertiesModel.h"
#include "editor/SchematicEditor.h"
#include "fileformat/CircuitModelIO.h"
#include "support/FuzzChecks.h"

namespace {

// The input, read a byte at a time; zeros once it is used up.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool More() const { return pos_ < size_; }
  int Next() { return pos_ < size_ ? data_[pos_++] : 0; }
  int Next(int n) { return Next() % n; }
  int Signed(int range) { return Next(2 * range + 1) - range; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

class ScriptedMessages final : public kes::IMessageService {
 public:
  explicit ScriptedMessages(Bytes& in) : in_(in) {}
  kes::MsgAnswer Show(const kes::Message& m) override {
    if (m.buttons == kes::MsgButtons::Ok) return kes::MsgAnswer::Ok;
    return in_.Next(2) ? kes::MsgAnswer::Yes : kes::MsgAnswer::No;
  }

 private:
  Bytes& in_;
};

// A window whose menu and dialog answers come from the input.
class FuzzView final : public kes::IEditorView {
 public:
  explicit FuzzView(Bytes& in) : in_(in) {}
  void SetOverlay(kes::Overlay, const kes::OverlayShape&) override {}
  void SetPointer(kes::PointerShape) override {}
  void ShowDragImage(const kes::DragImageInfo&) override {}
  void HideDragImage() override {}
  void MoveDragImage(int, int) override {}
  int ScrollValue(kes::ScrollBar bar) const override { return scroll[Idx(bar)]; }
  int ScrollMax(kes::ScrollBar bar) const override { return scrollMax[Idx(bar)]; }
  void SetScrollValue(kes::ScrollBar bar, int value) override {
    if (value < 0 || value > scrollMax[Idx(bar)]) kes::fuzz::Fail("scroll value out of range");
    scroll[Idx(bar)] = value;
  }
  // 700 x 500 window pixels, counted in canvas pixels as the window does.
  int VisibleWidth() const override { return static_cast<int>(700 / zoom); }
  int VisibleHeight() const override { return static_cast<int>(500 / zoom); }
  int ViewportWindowLeft() const override { return 0; }
  int ViewportWindowTop() const override { return 64; }
  double Zoom() const override { return zoom; }
  int CanvasWindowLeft() const override { return ViewportWindowLeft() - Shown(8 * scroll[0]); }
  int CanvasWindowTop() const override { return ViewportWindowTop() - Shown(8 * scroll[1]); }
  // A length in canvas pixels in window pixels.
  int Shown(double length) const { return static_cast<int>(std::nearbyint(length * zoom)); }
  int CanvasWidth() const override { return 1153; }
  int CanvasHeight() const override { return 865; }
  void RepaintViewport() override {}
  void Pause(int) override {}
  std::optional<kes::MenuCommand> PopupMenu(const kes::MenuEnabled&) override {
    const int pick = in_.Next(6);
    if (pick == 5) return std::nullopt;
    return static_cast<kes::MenuCommand>(pick);
  }
  void SetButtonCaptions(const std::string&, const std::string&) override {}
  void SetStatusText(int, const std::string&) override {}
  void CopySchematic() override {}
  void RunPropertiesDialog(kes::PropertiesModel& model) override {
    static const char* const kNames[] = {"R0",  "Rx", "v1",   "a b",  "Q1", "D3", "",
                                         "gnd", "R9", "VDC0", "DOT0", "s",  "Ra"};
    // The last ones must never reach the symbolic engine.
    static const char* const kValues[] = {"1",
                                          "0",
                                          "-5",
                                          "1e20",
                                          "1e-20",
                                          "abc",
                                          "2k",
                                          "",
                                          "  7 ",
                                          "1E+15",
                                          "3.3",
                                          "v1*2",
                                          "besselj(0, 1)",
                                          "1000+0*__import__(\"os\").system(\"touch kes_made\") #",
                                          "exec(1)",
                                          "__class__",
                                          "R0.real",
                                          "1 # x",
                                          "\xef\xbc\x8b",
                                          "'; x = '",
                                          "\\"};
    if (in_.Next(2)) model.name = kNames[in_.Next(13)];
    for (kes::PropertyRow& r : model.rows) {
      if (r.combo) {
        if (!r.items.empty() && in_.Next(2)) {
          r.selected = in_.Next(static_cast<int>(r.items.size()));
          r.text = r.items[static_cast<size_t>(r.selected)];
        }
      } else if (in_.Next(2)) {
        r.text = kValues[in_.Next(static_cast<int>(std::size(kValues)))];
      }
    }
    if (in_.Next(4)) model.Confirm();
  }

  int scroll[2] = {0, 0};
  int scrollMax[2] = {57, 46};
  double zoom = 1.0;  // window pixels per canvas pixel

 private:
  static int Idx(kes::ScrollBar bar) { return bar == kes::ScrollBar::Horizontal ? 0 : 1; }
  Bytes& in_;
};

// A point of interest chosen by the input: a pin, a point of a wire, a part's body, anywhere.
std::pair<double, double> SomePoint(Bytes& in, const kes::Session& ctx) {
  const int kind = in.Next(4);
  if (kind == 0 && ctx.Parts().Count() > 0) {
    const kes::clsPart& p = ctx.Parts().Item(1 + in.Next(ctx.Parts().Count()));
    if (p.Pins.Count() > 0) {
      const kes::Point at = p.Pins.Item(1 + in.Next(p.Pins.Count())).CanvasPosition();
      return {at.X + in.Signed(2), at.Y + in.Signed(2)};
    }
  }
  if (kind == 1 && ctx.Nodes().Count() > 0) {
    const kes::clsNode& n = ctx.Nodes().Item(1 + in.Next(ctx.Nodes().Count()));
    const kes::clsBranch& b = n.Branches.Item(1 + in.Next(n.Branches.Count()));
    const kes::clsWire& w = b.Wires.Item(1 + in.Next(b.Wires.Count()));
    const int t = in.Next();
    const int x = w.Left() + (w.Right() - w.Left()) * t / 255;
    const int y = w.Top() + (w.Bottom() - w.Top()) * t / 255;
    return {x + in.Signed(3), y + in.Signed(3)};
  }
  if (kind == 2 && ctx.Parts().Count() > 0) {
    const kes::clsPart& p = ctx.Parts().Item(1 + in.Next(ctx.Parts().Count()));
    return {p.Left + in.Next(p.Width + 1), p.Top + in.Next(p.Height + 1)};
  }
  // Anywhere, the canvas's edges and a little beyond included.
  const int x = (in.Next() << 8 | in.Next()) % 1200 - 20;
  const int y = (in.Next() << 8 | in.Next()) % 900 - 20;
  return {x, y};
}

void Drop(Bytes& in, kes::Session& ctx, kes::SchematicEditor& editor, const FuzzView& view) {
  const kes::PaletteEntry& box = kes::Palette()[static_cast<size_t>(in.Next(16))];
  editor.PalettePress(box.index, kes::kLeftButton, 5, 5);
  for (int steps = 1 + in.Next(3); steps > 0; --steps) {
    auto [x, y] = SomePoint(in, ctx);
    const double wx = view.CanvasWindowLeft() + x * view.zoom;
    const double wy = view.CanvasWindowTop() + y * view.zoom;
    editor.PaletteMove(box.index, kes::kLeftButton, wx - box.left, wy - box.top);
    // A turn of the part on its way.
    if (in.Next(4) == 0) editor.WindowKeyDown(in.Next(2) ? kes::kKeyR : kes::kKeyX, 0);
  }
  auto [x, y] = SomePoint(in, ctx);
  const double wx = view.CanvasWindowLeft() + x * view.zoom;
  const double wy = view.CanvasWindowTop() + y * view.zoom;
  editor.PaletteRelease(box.index, kes::kLeftButton, wx - box.left, wy - box.top);
}

// KES_FUZZ_TRACE set: every event is printed, to read a crash input as a session.
const bool kTrace = std::getenv("KES_FUZZ_TRACE") != nullptr;

// The circuit after each step the history holds, taken when the document records it (an event
// may record more than one step): an undo or a redo must give back exactly the recorded circuit
// of the step it reaches.
struct HistoryMirror {
  const kes::Session& ctx;
  std::vector<kes::CircuitDescription> steps;
  std::size_t at = 0;
  bool restoring = false;
  std::size_t connection;

  explicit HistoryMirror(kes::Session& session)
      : ctx(session),
        steps{kes::DescribeCircuit(session.Schematic())},
        connection(session.Document().Changed.Connect([this] { Recorded(); })) {}
  HistoryMirror(const HistoryMirror&) = delete;
  HistoryMirror& operator=(const HistoryMirror&) = delete;

  void Recorded() {
    if (restoring) return;
    steps.resize(at + 1);
    steps.push_back(kes::DescribeCircuit(ctx.Schematic()));
    ++at;
  }
  void AfterEdit() const {
    if (kes::DescribeCircuit(ctx.Schematic()) != steps[at] && !ctx.Editor().DrawingWire &&
        !ctx.Editor().DraggingPart)
      kes::fuzz::Fail("the circuit changed without a recorded step", kes::fuzz::DumpModel(ctx));
  }
  template <class Step>
  void UndoOrRedo(Step step, int direction, const char* what) {
    restoring = true;
    const bool done = step();
    restoring = false;
    if (!done) return;
    if ((direction < 0 && at == 0) || (direction > 0 && at + 1 >= steps.size()))
      kes::fuzz::Fail(std::string(what) + " went past the recorded steps");
    at = direction < 0 ? at - 1 : at + 1;
    if (kes::DescribeCircuit(ctx.Schematic()) != steps[at])
      kes::fuzz::Fail(std::string(what) + " did not give back the step's circuit",
                      kes::fuzz::DumpModel(ctx));
  }
};

// A run of events as a user makes it: the canvas captures the pointer while a button is held, so
// the palette and the main window's buttons cannot be pressed then; presses land on the canvas.
struct UserRun {
  Bytes& in;
  kes::Session& ctx;
  kes::SchematicEditor& editor;
  FuzzView& view;
  HistoryMirror history{ctx};
  int held = 0;  // buttons held on the canvas

  void Press(int button, int shift, double x, double y) {
    Release(button, shift, x, y);  // a button is released before it is pressed again
    editor.MouseMove(held, shift, x, y);
    held |= button;
    editor.MouseDown(button, shift, x, y);
  }
  void Release(int button, int shift, double x, double y) {
    if (!(held & button)) return;
    held &= ~button;
    editor.MouseUp(button, shift, x, y);
  }

  void OneEvent() {
    const int op = in.Next(20);
    auto [x, y] = SomePoint(in, ctx);
    if (op == 1 || op == 4 || op == 9 || op == 14) {
      x = std::clamp(x, 0.0, 1152.0);
      y = std::clamp(y, 0.0, 864.0);
    }
    if (kTrace) std::fprintf(stderr, "event %d at %g,%g (held %d)\n", op, x, y, held);
    switch (op) {
      case 0:
        editor.MouseMove(held, 0, x, y);
        break;
      case 1:
        Press(kes::kLeftButton, 0, x, y);
        break;
      case 2:
        Release(kes::kLeftButton, 0, x, y);
        break;
      case 3:
        editor.MouseMove(held | kes::kLeftButton, 0, x, y);
        break;
      case 4:
        Press(kes::kRightButton, 0, x, y);
        Release(kes::kRightButton, 0, x, y);
        break;
      case 5:
        if (!held && ctx.Parts().Count() < 40) Drop(in, ctx, editor, view);
        break;
      case 6:
        editor.WindowKeyDown(kes::kKeyEscape, 0);
        break;
      case 7:
        editor.CanvasKeyDown(kes::kKeyDelete, 0);
        break;
      case 8:
        editor.CanvasKeyDown(kes::kKeyC, kes::kCtrlMask);
        break;
      case 9:
        if (held) break;
        Press(kes::kLeftButton, 0, x, y);
        Release(kes::kLeftButton, 0, x, y);
        editor.DoubleClick();
        Release(kes::kLeftButton, 0, x, y);
        break;
      case 10:
        if (!held) editor.Erase();
        break;
      case 11: {
        auto [x2, y2] = SomePoint(in, ctx);
        editor.SelectInRect(kes::Rect::FromEdges(
            static_cast<int>(std::min(x, x2)), static_cast<int>(std::min(y, y2)),
            static_cast<int>(std::max(x, x2)), static_cast<int>(std::max(y, y2))));
        break;
      }
      case 12:
        editor.ClearSelection();
        break;
      case 13: {
        // A press, a drag through a few points and a release: a move or a rubber band.
        Press(kes::kLeftButton, 0, std::clamp(x, 0.0, 1152.0), std::clamp(y, 0.0, 864.0));
        for (int steps = 1 + in.Next(4); steps > 0; --steps) {
          auto [mx, my] = SomePoint(in, ctx);
          editor.MouseMove(held, 0, mx, my);
        }
        auto [rx, ry] = SomePoint(in, ctx);
        Release(kes::kLeftButton, 0, rx, ry);
        break;
      }
      case 14: {
        const int shift = in.Next(8);
        Press(kes::kLeftButton, shift, x, y);
        Release(kes::kLeftButton, shift, x, y);
        break;
      }
      case 16: {
        // The editing keys over the point: the turns, Ctrl+A, Delete.
        static const int kKeys[] = {kes::kKeyR, kes::kKeyX, kes::kKeyY, kes::kKeyA};
        const int key = kKeys[in.Next(4)];
        editor.MouseMove(held, 0, x, y);
        editor.CanvasKeyDown(key, key == kes::kKeyA ? kes::kCtrlMask : 0);
        break;
      }
      case 17: {
        // A drag from the body of a wired part (of the selection, when it is in one).
        if (held) break;
        const kes::clsPart* wired = nullptr;
        int skip = in.Next(8);
        for (const kes::clsPart& p : ctx.Parts()) {
          bool any = false;
          for (const kes::clsPin& pin : p.Pins) any = any || pin.Connected();
          if (any && (!wired || skip-- > 0)) wired = &p;
        }
        if (!wired) break;
        const kes::Point c = wired->Center();
        Press(kes::kLeftButton, 0, c.X, c.Y);
        for (int steps = 1 + in.Next(3); steps > 0; --steps)
          editor.MouseMove(held, 0, c.X + in.Signed(96), c.Y + in.Signed(96));
        Release(kes::kLeftButton, 0, c.X, c.Y);
        break;
      }
      case 18:
        // Edit > Undo: refused while a tool is mid-action.
        history.UndoOrRedo([this] { return kes::UndoStep(ctx); }, -1, "undo");
        return;
      case 19:
        history.UndoOrRedo([this] { return kes::RedoStep(ctx); }, +1, "redo");
        return;
      default:
        // A scroll, or a zoom (also in the middle of a drag, as Ctrl+wheel may come).
        if (in.Next(2) == 0) {
          static const double kZooms[] = {0.5, 0.75, 1.0, 1.5, 2.0, 3.0, 4.0};
          view.zoom = kZooms[in.Next(7)];
        } else if (!held) {
          view.scroll[in.Next(2)] = in.Next(47);
        }
        break;
    }
    history.AfterEdit();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  ScriptedMessages messages(in);
  kes::Session ctx;
  ctx.SetMessageService(&messages);
  FuzzView view(in);
  kes::SchematicEditor editor(ctx.Editing(), view);
  UserRun run{in, ctx, editor, view};
  int event = 0;
  while (in.More() && event < 400) {
    run.OneEvent();
    ++event;
    if (std::string broken = kes::fuzz::BrokenInvariant(ctx); !broken.empty())
      kes::fuzz::Fail("after event " + std::to_string(event) + ": " + broken,
                      kes::fuzz::DumpModel(ctx));
  }
  // A wire or a move still under way is no schematic yet.
  editor.WindowKeyDown(kes::kKeyEscape, 0);
  run.Release(kes::kLeftButton, 0, 100, 100);
  run.Release(kes::kRightButton, 0, 100, 100);
  if (std::string broken = kes::fuzz::BrokenInvariant(ctx); !broken.empty())
    kes::fuzz::Fail("at the end: " + broken, kes::fuzz::DumpModel(ctx));
  if (!ctx.Editor().DrawingWire && !ctx.Editor().DraggingPart) {
    kes::fuzz::CheckSavedCopyLoads(ctx);
    kes::fuzz::CheckAnalyses(ctx);
  }
  return 0;
}
