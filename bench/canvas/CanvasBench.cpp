// What the user of the window waits for, on the real Qt canvas inside the real main window
// (offscreen): a full redraw of the schematic with the paint of the visible canvas, and one drag
// step of a part with its repaint.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWindow>
#include <memory>
#include <string>

#include "../CrowdedCanvas.h"
#include "../ImportedLadder.h"
#include "app/MainForm.h"
#include "app/Session.h"
#include "drawing/CanvasWidget.h"
#include "editor/Occupancy.h"
#include "platform/SettingsStore.h"
#include "support/RecordingMessages.h"

namespace {
struct PaintCount : QObject {
  long paints = 0;
  double pixels = 0;  // of the areas painted
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      ++paints;
      const QRect r = static_cast<QPaintEvent*>(e)->region().boundingRect();
      pixels += double(r.width()) * r.height();
    }
    return false;
  }
};

class MemorySettings final : public kes::ISettingsStore {
 public:
  std::string Get(const std::string&, const std::string& section,
                  const std::string& key) const override {
    return section == "Language" && key == "LanguageID" ? "en" : std::string();
  }
  void Set(const std::string&, const std::string&, const std::string&,
           const std::string&) override {}
};

// The main window shown on the session's circuit, as the user has it after opening a file.
struct Window {
  std::unique_ptr<kes::Session> session;
  kes::test::RecordingMessages messages;
  MemorySettings settings;
  std::unique_ptr<kes::gui::MainForm> form;

  explicit Window(std::unique_ptr<kes::Session> s) : session(std::move(s)) {
    if (!session) return;
    form = std::make_unique<kes::gui::MainForm>(
        *session, messages, settings, QCoreApplication::applicationDirPath().toStdString() + "/");
    if (!form->Start()) {
      form.reset();
      return;
    }
    form->show();
    // Nothing is painted before the platform exposes the window.
    for (int i = 0; i < 1000 && !(form->windowHandle() && form->windowHandle()->isExposed()); ++i)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    session->RedrawSchematic();
    QCoreApplication::processEvents();
  }
};

std::unique_ptr<kes::Session> Circuit(int which) {
  // About a hundred parts wired: a ladder of 28 sections with its source, grounds and dots.
  return which == 0 ? CrowdedCanvas() : ImportedLadder(28);
}

void Send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
          Qt::MouseButtons buttons) {
  QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

void QtRedraw(benchmark::State& state) {
  Window w(Circuit(static_cast<int>(state.range(0))));
  if (!w.form) {
    state.SkipWithError("the window did not start");
    return;
  }
  PaintCount count;
  w.form->Picture1()->installEventFilter(&count);
  for (auto _ : state) {
    w.session->RedrawSchematic();
    QCoreApplication::processEvents();
  }
  state.counters["parts"] = w.session->Parts().Count();
  state.counters["paints"] = static_cast<double>(count.paints) / state.iterations();
}
BENCHMARK(QtRedraw)->ArgName("wired")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A part held under the pointer moves two grid steps to the right and back (one step from where
// it was grabbed may snap to the same place), each step a mouse
// move as the window receives it: the collision test, the drag image moved, the repaint.
void QtDragStep(benchmark::State& state) {
  Window w(Circuit(static_cast<int>(state.range(0))));
  if (!w.form) {
    state.SkipWithError("the window did not start");
    return;
  }
  kes::gui::CanvasWidget* canvas = w.form->Picture1();
  // A resistor of its own, unwired (a wired part does not move), at the first free place of
  // the visible canvas; on the crowded canvas, where none is free, one of the parts there.
  const kes::clsPart* grabbed = nullptr;
  for (int y = 24; !grabbed && y < 200; y += 8) {
    for (int x = 24; !grabbed && x < 400; x += 8) {
      if (!kes::AreaOccupied(w.session->Editing(), kes::MakeRect(x - 8, y - 8, 61, 39))) {
        grabbed = w.session->Parts().AddNew("R", false, 0, x, y);
      }
    }
  }
  for (const kes::clsPart& p : w.session->Parts()) {
    if (!grabbed && p.Left > 16 && p.Top > 16 && p.Left + p.Width < 400 && p.Top + p.Height < 200)
      grabbed = &p;
  }
  if (!grabbed) {
    state.SkipWithError("no part in view");
    return;
  }
  w.session->RedrawSchematic();
  const QPoint at(grabbed->Left + grabbed->Width / 2, grabbed->Top + grabbed->Height / 2);
  Send(canvas, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
  Send(canvas, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  if (!w.session->Editor().DraggingPart) {
    state.SkipWithError("the part was not taken");
    return;
  }
  PaintCount count;
  canvas->installEventFilter(&count);
  int step = 0;
  for (auto _ : state) {
    const QPoint to = at + QPoint((++step % 2) * 16, 0);
    Send(canvas, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    // Qt may leave the repaint to the event loop, which runs before the next mouse move.
    QCoreApplication::processEvents();
  }
  Send(canvas, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  state.counters["parts"] = w.session->Parts().Count();
  state.counters["paints"] = static_cast<double>(count.paints) / state.iterations();
  state.counters["painted_px"] = count.pixels / state.iterations();
}
BENCHMARK(QtDragStep)->ArgName("wired")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
