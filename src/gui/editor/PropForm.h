#pragma once

#include <QDialog>
#include <QVector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;

namespace kes {
class PropertiesModel;
}

namespace kes::gui {

// The modal properties dialog of one part, built from its properties model: the name row, one
// row per value (a text box, or a list for the operating mode), the caution panel for formula
// parts, Cancel and the default OK. OK copies the boxes into the model and asks it to decide.
class PropForm final : public QDialog {
  Q_OBJECT
 public:
  explicit PropForm(PropertiesModel& model, QWidget* parent = nullptr);

  // Controls, for the language texts and for tests. Index 0 is the name row.
  QLineEdit* PropertyValue(int i) const { return values_.value(i); }
  QLabel* PropertyName(int i) const { return names_.value(i); }
  QLabel* PropertyUnit(int i) const { return units_.value(i); }
  QComboBox* PropertyCombo() const { return combo_; }
  QFrame* WarningBox() const { return warning_; }
  QPushButton* BtnOK() const { return ok_; }
  QPushButton* BtnCancel() const { return cancel_; }
  // The height of the area inside the frame that holds the rows and buttons.
  int InnerHeight() const { return innerHeight_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Ok();

  PropertiesModel& model_;
  QVector<QLineEdit*> values_;
  QVector<QLabel*> names_;
  QVector<QLabel*> units_;
  QComboBox* combo_ = nullptr;
  int comboRow_ = -1;
  QFrame* warning_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  int innerHeight_ = 0;
};

}  // namespace kes::gui
