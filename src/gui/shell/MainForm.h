#pragma once

#include <QMainWindow>

namespace kes::gui {

// The program's single main window.
class MainForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainForm(QWidget* parent = nullptr);
};

}  // namespace kes::gui
