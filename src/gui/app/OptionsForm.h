#pragma once

#include <QDialog>

#include "app/Session.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kes {
class ITextSource;
}

namespace kes::gui {

class Element;

// The options dialog. Every click changes its option at once, before OK; the preview of a sample
// circuit follows the check boxes.
class OptionsForm : public QDialog {
  Q_OBJECT
 public:
  OptionsForm(OptionFlags& options, const ITextSource& texts, QWidget* parent = nullptr);
  // The same with the choice of the script target, changed at once like the other options.
  OptionsForm(OptionFlags& options, ScriptTarget& target, const ITextSource& texts,
              QWidget* parent = nullptr);

  void UpdatePreview();

  QCheckBox* chkShowPartNames() const { return chkShowPartNames_; }
  QCheckBox* chkShowValues() const { return chkShowValues_; }
  QCheckBox* chkShowNodeNames() const { return chkShowNodeNames_; }
  QCheckBox* chkShowGrid() const { return chkShowGrid_; }
  QRadioButton* optSymbolic() const { return optSymbolic_; }
  QRadioButton* optNumeric() const { return optNumeric_; }
  // One entry per target, in the order of kScriptTargets.
  QComboBox* cboScriptTarget() const { return cboScriptTarget_; }
  QPushButton* btnOK() const { return btnOK_; }
  QPushButton* btnCancel() const { return btnCancel_; }
  QLabel* lblVDC() const { return lblVDC_; }
  QLabel* lblR() const { return lblR_; }
  QLabel* lblNode1() const { return lblNode1_; }
  QLabel* lblNode2() const { return lblNode2_; }
  QWidget* Grid() const { return grid_; }

 signals:
  // OK was pressed: the main window redraws its grid and schematic.
  void Confirmed();

 private:
  void CreateControls();
  void ApplyOptionsTexts(const ITextSource& texts);

  OptionFlags& options_;
  ScriptTarget ownTarget_ = ScriptTarget::Classic;
  ScriptTarget* target_;
  bool initializing_ = false;

  QFrame* frame1_ = nullptr;
  QFrame* frame2_ = nullptr;
  QLabel* lblSchematicOptions_ = nullptr;
  QLabel* lblComponents_ = nullptr;
  QLabel* lblNodes_ = nullptr;
  QLabel* lblBackground_ = nullptr;
  QLabel* lblExtractedEquationsSetup_ = nullptr;
  QCheckBox* chkShowPartNames_ = nullptr;
  QCheckBox* chkShowValues_ = nullptr;
  QCheckBox* chkShowNodeNames_ = nullptr;
  QCheckBox* chkShowGrid_ = nullptr;
  QRadioButton* optSymbolic_ = nullptr;
  QRadioButton* optNumeric_ = nullptr;
  QLabel* lblScriptTarget_ = nullptr;
  QComboBox* cboScriptTarget_ = nullptr;
  QPushButton* btnOK_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
  QWidget* picture1_ = nullptr;
  QPushButton* btnPreview_ = nullptr;
  QWidget* grid_ = nullptr;
  Element* imgVDC_ = nullptr;
  Element* imgR_ = nullptr;
  QLabel* lblNode1_ = nullptr;
  QLabel* lblNode2_ = nullptr;
  QLabel* lblVDC_ = nullptr;
  QLabel* lblR_ = nullptr;
};

}  // namespace kes::gui
