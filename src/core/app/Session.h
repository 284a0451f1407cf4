#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/AnalysisInput.h"
#include "analysis/AnalysisResult.h"
#include "analysis/ScriptTarget.h"
#include "document/SchematicDocument.h"
#include "drawing/SchematicScene.h"
#include "editor/EditTarget.h"
#include "platform/UserServices.h"
#include "solve/ExactSolution.h"

namespace kes {

// One run of the program: the options, the analysis mode, the services, the document being
// edited and the result of the last analysis. The shell owns one; tests create as many as they
// like. The document can be replaced (a new or opened file): the editor's target follows the new
// one, and DocumentReplaced tells the views.
class Session {
 public:
  // A session with a new, empty document.
  Session();
  // A session whose document takes over the circuit (read from a file, say).
  explicit Session(std::unique_ptr<Circuit> circuit);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session();

  SchematicDocument& Document() { return *document_; }
  const SchematicDocument& Document() const { return *document_; }
  // Takes `document` in place of the present one, which is destroyed; forgets the last result.
  void ReplaceDocument(std::unique_ptr<SchematicDocument> document);
  Signal<> DocumentReplaced;

  Circuit& Schematic() { return document_->Schematic(); }
  const Circuit& Schematic() const { return document_->Schematic(); }
  clsParts& Parts() { return Schematic().Parts; }
  const clsParts& Parts() const { return Schematic().Parts; }
  clsNodes& Nodes() { return Schematic().Nodes; }
  const clsNodes& Nodes() const { return Schematic().Nodes; }

  EditTarget& Editing() { return editing_; }
  const EditTarget& Editing() const { return editing_; }
  EditorState& Editor() { return editing_.Editor(); }
  const EditorState& Editor() const { return editing_.Editor(); }

  OptionFlags Options;
  AnalysisMode Mode = AnalysisMode::SDomain;
  // The program the code view and the code copy write the script for (kept in the settings).
  ScriptTarget Target = ScriptTarget::Classic;

  // The result of the last analysis run in the window, while it is still that of the circuit:
  // any change of the circuit (a step, an undo, a redo, another document) forgets it and tells
  // ResultForgotten, so that no view shows equations of a circuit that is no longer there.
  const std::optional<AnalysisResult>& LastResult() const { return lastResult_; }
  // Called right after the run: the result is kept with the run's mode and numeric choice, which
  // its script in another target needs even after the options change.
  void SetLastResult(AnalysisResult result) {
    lastResult_ = std::move(result);
    lastMode_ = Mode;
    lastNumeric_ = Options.NumericResults;
    lastSolution_.reset();
    ++resultGeneration_;
  }
  AnalysisMode LastResultMode() const { return lastMode_; }
  bool LastResultNumeric() const { return lastNumeric_; }
  // The circuit went back or forth in its history: the last result is no longer its own.
  void ClearLastResult() { ForgetResult(); }
  Signal<> ResultForgotten;
  // Counts the results set and forgotten, so that work on a result can tell it is still current.
  std::size_t ResultGeneration() const { return resultGeneration_; }

  // The exact solution of the last result, once solved; it goes with the result.
  const std::optional<ExactSolution>& LastSolution() const { return lastSolution_; }
  void SetLastSolution(ExactSolution solution) { lastSolution_ = std::move(solution); }

  // Services. Passing nullptr restores the default (silent messages, no view).
  UserServices& Services() { return services_; }
  const UserServices& Services() const { return services_; }
  void SetMessageService(IMessageService* service) { services_.SetMessageService(service); }
  void SetTextSource(const ITextSource* source) { services_.SetTextSource(source); }
  void SetViewHooks(IViewHooks* hooks) { services_.SetViewHooks(hooks); }
  IMessageService& Messages() const { return services_.Messages(); }
  const ITextSource* Texts() const { return services_.Texts(); }
  IViewHooks& View() const { return services_.View(); }

  // The text for a key, or the key itself when there is none.
  std::string Text(std::string_view key) const { return services_.Text(key); }
  MsgAnswer Show(const Message& message) const { return services_.Show(message); }
  // Shows the refusals, if any, in order; true when there was one.
  bool ShowRefused(const std::optional<RuleRefusal>& refused) const {
    return editing_.ShowRefused(refused);
  }
  bool ShowRefused(const std::vector<RuleRefusal>& refused) const {
    return editing_.ShowRefused(refused);
  }

  // The main window's btnDelete and btnScreenShot, as the editor's target keeps them.
  bool DeleteEnabled() const { return editing_.DeleteEnabled(); }
  bool ScreenShotEnabled() const { return editing_.ScreenShotEnabled(); }

  // A full redraw for the screen.
  void RedrawSchematic() const { services_.View().RedrawSchematic(); }

  // What a drawing of the present document shows.
  SchematicScene Scene();

 private:
  // Declared in this order so that the editor's target goes first and the services last.
  UserServices services_;
  std::unique_ptr<SchematicDocument> document_;
  EditTarget editing_;
  std::optional<AnalysisResult> lastResult_;
  AnalysisMode lastMode_ = AnalysisMode::SDomain;
  bool lastNumeric_ = false;
  std::optional<ExactSolution> lastSolution_;
  std::size_t resultGeneration_ = 0;

  void FollowChanges();
  void ForgetResult();
};

}  // namespace kes
