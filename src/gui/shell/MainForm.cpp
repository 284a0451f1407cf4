/*
 * Builds the main window with its title and starting size.
 */
#include "shell/MainForm.h"

namespace kes::gui {

MainForm::MainForm(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("Kestrelion, V. bêta 0.9"));
  resize(577, 531);
}

}  // namespace kes::gui
