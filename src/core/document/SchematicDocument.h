#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/Signal.h"
#include "fileformat/CircuitDescription.h"
#include "model/Circuit.h"

namespace kes {

// How much history a document keeps; the oldest steps go first when either bound is passed.
struct HistoryLimits {
  std::size_t maxSteps = 200;
  std::size_t maxBytes = std::size_t{64} << 20;
};

// One schematic being edited: its circuit, the file it came from, and the history of finished
// user actions. Each step holds a full copy of the circuit, so undoing rebuilds the circuit from
// that copy; whoever holds references into the circuit must drop them on Restoring.
class SchematicDocument {
 public:
  // A new document with an empty circuit of its own.
  explicit SchematicDocument(HistoryLimits limits = {});
  // A document that takes over the circuit; its present state is the first step.
  explicit SchematicDocument(std::unique_ptr<Circuit> circuit, HistoryLimits limits = {});
  // A document over a circuit that someone else owns and keeps alive for the document's life.
  explicit SchematicDocument(Circuit& circuit, HistoryLimits limits = {});
  SchematicDocument(const SchematicDocument&) = delete;
  SchematicDocument& operator=(const SchematicDocument&) = delete;
  ~SchematicDocument();

  Circuit& Schematic() { return *circuit_; }
  const Circuit& Schematic() const { return *circuit_; }

  // Empty for a document that was never saved or opened.
  const std::filesystem::path& Path() const { return path_; }
  void SetPath(std::filesystem::path path) { path_ = std::move(path); }

  // Records the circuit as it is after a finished action. An action that changed nothing records
  // no step; a step after an undo drops the steps that could have been redone. True when a step
  // was recorded.
  bool Commit(const std::string& label);

  bool CanUndo() const { return current_ > 0; }
  bool CanRedo() const { return current_ + 1 < steps_.size(); }
  // The labels of the steps that Undo and Redo would take back or do again; empty when none.
  std::string UndoLabel() const;
  std::string RedoLabel() const;
  // Restore the neighbouring step into the circuit. False when there is none, or when the
  // circuit cannot be rebuilt from it (it is then put back as it was).
  bool Undo();
  bool Redo();

  // Whether the circuit differs from the step last marked clean (after a save or open). Once that
  // step has left the history, the document stays modified until the next MarkClean.
  bool IsModified() const;
  void MarkClean();

  std::size_t StepCount() const { return steps_.size(); }
  std::size_t HistoryBytes() const { return bytes_; }

  // Before a restore clears the circuit, silently: drop every reference into it.
  Signal<> Restoring;
  // After a restore, once the circuit holds the step (it has also sent a Redraw).
  Signal<> Restored;
  // After a recorded step or a restore: the circuit is no longer the one last seen.
  Signal<> Changed;

 private:
  struct Step {
    std::string label;
    // The description rather than its JSON text: on a full canvas the text is about a third
    // smaller, but writing and reading it back takes over 25 ms, against 1 ms for a whole step.
    CircuitDescription snapshot;
    std::size_t bytes = 0;
    // Unique over the document's life, so that a dropped step is never mistaken for another.
    std::size_t serial = 0;
  };

  void Record(std::string label, CircuitDescription snapshot);
  void Trim();
  bool Restore(std::size_t index);

  std::unique_ptr<Circuit> owned_;
  Circuit* circuit_;
  HistoryLimits limits_;
  std::filesystem::path path_;
  std::deque<Step> steps_;
  std::size_t current_ = 0;
  std::size_t bytes_ = 0;
  std::size_t nextSerial_ = 0;
  std::optional<std::size_t> cleanSerial_;
};

// The heap and inline bytes a description takes: what a step costs the history.
std::size_t DescriptionBytes(const CircuitDescription& circuit);

}  // namespace kes
