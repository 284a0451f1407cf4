#pragma once

#include <QDialog>
#include <string>

#include "localisation/QtFlagImages.h"
#include "platform/MessageService.h"

class QListWidget;
class QPushButton;

namespace kes::gui {

// The language chooser: the languages of the language file with their flags. It only tells which
// language was chosen; applying it is the caller's.
class frmLang : public QDialog {
  Q_OBJECT
 public:
  // Fills the list afresh from the language file in `appDir`; problems with the file or its flags
  // are reported through `messages`.
  frmLang(const std::string& appDir, IMessageService& messages, QWidget* parent = nullptr);

  // The identifier of the chosen language, lowercased; meaningful after exec() gave Accepted.
  const std::string& ChosenID() const { return chosen_; }

  // Selects the language in use (any case), so that OK keeps it; an unknown one selects nothing.
  void Preselect(const std::string& id);

  QListWidget* lvwLang() const { return list_; }
  QPushButton* BtnOK() const { return ok_; }
  QPushButton* BtnCancel() const { return cancel_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdateOK();
  void Accept();
  void LayoutControls();

  QListWidget* list_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QtFlagImages flags_;
  std::string chosen_;
};

}  // namespace kes::gui
