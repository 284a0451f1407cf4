/*
 * Keeps an undo history of full circuit descriptions and rebuilds the live circuit from them.
 * Commit describes the circuit and hands the copy to Record, which appends it, makes it current
 * and lets Trim drop the oldest steps. Undo and Redo go through Restore, which moves current_ only
 * after a successful build. The constructors record a first step, so steps_ is never empty and
 * current_ always indexes it.
 */
#include "document/SchematicDocument.h"

#include <utility>

#include "fileformat/CircuitModelIO.h"

namespace kes {

namespace {

std::size_t TextBytes(const std::string& text) {
  // Short texts live inside the string object itself.
  return sizeof(std::string) + (text.capacity() > std::string().capacity() ? text.capacity() : 0);
}

BuildOptions RestoreOptions() {
  // A step holds what the model held, which may be an import larger than the canvas; the parts
  // come back in the order they are listed, which is the model's own.
  BuildOptions options;
  options.canvasLimits = false;
  options.keepOrder = false;
  return options;
}

}  // namespace

std::size_t DescriptionBytes(const CircuitDescription& circuit) {
  std::size_t bytes = sizeof(CircuitDescription);
  bytes += circuit.parts.capacity() * sizeof(PartDescription);
  for (const PartDescription& part : circuit.parts) {
    // The string object itself is already counted in the capacity of the parts vector, so only its
    // heap text is added; the other subtractions below do the same.
    bytes += TextBytes(part.name) - sizeof(std::string);
    bytes += TextBytes(part.partClass) - sizeof(std::string);
    bytes += part.values.capacity() * sizeof(ValueDescription);
    for (const ValueDescription& v : part.values)
      bytes += TextBytes(v.key) + TextBytes(v.value) + TextBytes(v.unit) - 3 * sizeof(std::string);
  }
  bytes += circuit.nodes.capacity() * sizeof(NodeDescription);
  for (const NodeDescription& node : circuit.nodes) {
    bytes += TextBytes(node.name) - sizeof(std::string);
    bytes += node.branches.capacity() * sizeof(BranchDescription);
    for (const BranchDescription& b : node.branches) {
      for (const PinReference* ref : {&b.start, &b.end})
        bytes += TextBytes(ref->part) + TextBytes(ref->pin) - 2 * sizeof(std::string);
      bytes += b.wires.capacity() * sizeof(WireDescription);
    }
  }
  return bytes;
}

SchematicDocument::SchematicDocument(HistoryLimits limits)
    : SchematicDocument(std::make_unique<Circuit>(), limits) {}

SchematicDocument::SchematicDocument(std::unique_ptr<Circuit> circuit, HistoryLimits limits)
    : owned_(std::move(circuit)), circuit_(owned_.get()), limits_(limits) {
  Record("", DescribeCircuit(*circuit_));
  cleanSerial_ = steps_.front().serial;
}

SchematicDocument::SchematicDocument(Circuit& circuit, HistoryLimits limits)
    : circuit_(&circuit), limits_(limits) {
  Record("", DescribeCircuit(*circuit_));
  cleanSerial_ = steps_.front().serial;
}

SchematicDocument::~SchematicDocument() = default;

bool SchematicDocument::Commit(const std::string& label) {
  CircuitDescription snapshot = DescribeCircuit(*circuit_);
  if (snapshot == steps_[current_].snapshot) return false;
  // With five steps and current_ at 2, the last two go and the new step lands at index 3. If the
  // clean step is among those dropped, its serial matches no later step.
  while (steps_.size() > current_ + 1) {
    bytes_ -= steps_.back().bytes;
    steps_.pop_back();
  }
  Record(label, std::move(snapshot));
  Changed.Emit();
  return true;
}

void SchematicDocument::Record(std::string label, CircuitDescription snapshot) {
  Step step{std::move(label), std::move(snapshot), 0, nextSerial_++};
  // Measured after the moves, so the capacities counted are those of the strings and vectors the
  // step really holds.
  step.bytes = DescriptionBytes(step.snapshot) + TextBytes(step.label);
  bytes_ += step.bytes;
  steps_.push_back(std::move(step));
  current_ = steps_.size() - 1;
  Trim();
}

void SchematicDocument::Trim() {
  // The step just recorded always stays, even when it alone is over the budget.
  while (steps_.size() > 1 && (steps_.size() > limits_.maxSteps || bytes_ > limits_.maxBytes)) {
    bytes_ -= steps_.front().bytes;
    steps_.pop_front();
    // The remaining steps shift down by one. Trim runs only when the newest step is current, so
    // current_ is at least 1 here.
    --current_;
  }
}

std::string SchematicDocument::UndoLabel() const {
  // A step's label names the action that led to it, so undo takes the current step's label and
  // redo the next one's.
  return CanUndo() ? steps_[current_].label : std::string();
}

std::string SchematicDocument::RedoLabel() const {
  return CanRedo() ? steps_[current_ + 1].label : std::string();
}

bool SchematicDocument::Undo() {
  return CanUndo() && Restore(current_ - 1);
}

bool SchematicDocument::Redo() {
  return CanRedo() && Restore(current_ + 1);
}

bool SchematicDocument::Restore(std::size_t index) {
  Restoring.Emit();
  circuit_->Clear();
  // A true result from BuildCircuit means the build failed.
  if (BuildCircuit(steps_[index].snapshot, *circuit_, RestoreOptions())) {
    // The step the circuit was built from a moment ago builds again; nothing is lost.
    circuit_->Clear();
    BuildCircuit(steps_[current_].snapshot, *circuit_, RestoreOptions());
    // Makes moved false, so the caller gets false and Changed stays silent, though Restoring and
    // Restored are still sent.
    index = current_;
  }
  const bool moved = index != current_;
  current_ = index;
  circuit_->Changed.Emit(CircuitChange{CircuitChange::Kind::Redraw});
  Restored.Emit();
  if (moved) Changed.Emit();
  return moved;
}

bool SchematicDocument::IsModified() const {
  // Serials are compared because indexes shift when Trim drops steps; undoing back to the clean
  // step makes the document unmodified again.
  return !cleanSerial_ || *cleanSerial_ != steps_[current_].serial;
}

void SchematicDocument::MarkClean() {
  cleanSerial_ = steps_[current_].serial;
}

}  // namespace kes
