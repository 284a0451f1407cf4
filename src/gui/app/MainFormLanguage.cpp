// The choice of the language and the application of its texts to the main window.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QTabBar>
#include <vector>

#include "app/ButtonWidths.h"
#include "app/LanguageStart.h"
#include "app/MainForm.h"
#include "app/ScriptChoice.h"
#include "app/Session.h"
#include "app/SolutionView.h"
#include "app/TextApplication.h"
#include "editor/EditorController.h"
#include "localisation/LangFiles.h"
#include "localisation/QtFlagImages.h"
#include "localisation/TextSetters.h"
#include "localisation/frmLang.h"
#include "platform/SettingsStore.h"

namespace kes::gui {
namespace {

// The conversion from a string view to std::string must be explicit, so it is done once here for
// the settings calls.
std::string Setting(std::string_view name) {
  return std::string(name);
}

}  // namespace

// Returns false only through ApplyLanguageChoice, when a cancelled chooser means that the program
// must end.
bool MainForm::StartLanguage() {
  const std::string stored =
      settings_.Get(Setting(kSettingsApp), Setting(kSettingsSection), Setting(kSettingsKey));
  // The stored ID is set even if the chooser follows, because a cancel there is judged by the
  // current ID.
  texts_.SetCurrentLangID(stored);
  if (DecideLanguageStart(stored) == LanguageStartStep::ApplyStored) {
    texts_.LoadLangTexts(appDir_, stored, messages_);
    ApplyMainTexts();
    return true;
  }
  return ApplyLanguageChoice(true);
}

void MainForm::ChooseLanguage() {
  // True covers both a new language and a cancel that merely closes the dialog; neither may close
  // the window.
  if (ApplyLanguageChoice(false)) return;
  // The top window's close asks about unsaved changes first; a Cancel there keeps the program.
  if (window()->close()) QCoreApplication::quit();
}

// Returns true when the program may go on. An accepted choice is stored, loaded and applied here;
// a cancel changes no setting and loads no texts, and its outcome depends on the current language
// ID.
bool MainForm::ApplyLanguageChoice(bool atStart) {
  // At start the chooser stands alone: the main window is not shown yet.
  frmLang chooser(appDir_, messages_, atStart ? nullptr : this);
  if (!atStart) chooser.Preselect(texts_.CurrentLangID());
  if (chooser.exec() == QDialog::Accepted) {
    const std::string& id = chooser.ChosenID();
    texts_.SetCurrentLangID(id);
    settings_.Set(Setting(kSettingsApp), Setting(kSettingsSection), Setting(kSettingsKey), id);
    // The texts must be loaded before ApplyMainTexts, which reads them from the same object.
    texts_.LoadLangTexts(appDir_, id, messages_);
    ApplyMainTexts();
    return true;
  }
  return DecideChooserCancel(texts_.CurrentLangID()) == ChooserCancel::CloseDialog;
}

void MainForm::ApplyCodeTabCaption() {
  // Only the text key depends on the script target. The tab itself is found by its data,
  // "TabMatlabCode" for every target, so its position does not matter.
  const TextTarget targets[] = {{CodeTabKey(ctx_.Target), [this](const std::string& text) {
                                   for (int i = 0; i < tabStrip_->count(); ++i) {
                                     if (tabStrip_->tabData(i).toString() != "TabMatlabCode")
                                       continue;
                                     tabStrip_->setTabText(i, DisplayCaption(text));
                                     tabStrip_->setTabToolTip(i, DisplayCaption(text));
                                   }
                                 }}};
  ApplyTexts(texts_, targets);
}

// The order matters: captions are set first, then measured for the button widths, then the minimum
// size and the layout follow from those widths. It runs again at each language change, so it must
// replace earlier texts rather than add to them.
void MainForm::ApplyMainTexts() {
  auto tabByKey = [this](const char* key) {
    // The inner function keeps the key as a bare pointer, which is enough because the callers pass
    // string literals.
    return [this, key](const std::string& text) {
      for (int i = 0; i < tabStrip_->count(); ++i) {
        if (tabStrip_->tabData(i).toString() == QLatin1String(key)) {
          tabStrip_->setTabText(i, DisplayCaption(text));
          // A long translation may be shortened in its tab; the whole caption stays at hand.
          tabStrip_->setTabToolTip(i, DisplayCaption(text));
        }
      }
    };
  };
  auto action = [this](const char* name) {
    return [this, name](const std::string& text) {
      if (QAction* target = MenuAction(name)) target->setText(DisplayCaption(text));
    };
  };
  auto listAction = [this](const char* name) {
    return [this, name](const std::string& text) {
      // These are the actions made by CreateEquationCopyActions; a name that is not found is
      // skipped.
      if (auto* target = eqList_->findChild<QAction*>(QString::fromLatin1(name)))
        target->setText(DisplayCaption(text));
    };
  };
  const TextTarget targets[] = {
      {"Mainform_Title", [this](const std::string& t) { setWindowTitle(DisplayCaption(t)); }},
      {"MainForm_btnSDomain", CaptionSetter(btnSDomain_)},
      {"MainForm_btnDCAnalysis", CaptionSetter(btnDCAnalysis_)},
      {"MainForm_btnCopyEquations", CaptionSetter(btnCopyEQ_)},
      {"MainForm_btnCopyGraphEQ", CaptionSetter(btnCopyGraphEQ_)},
      {"MainForm_TabGraphEQ", tabByKey("TabGraphEQ")},
      {CodeTabKey(ctx_.Target), tabByKey("TabMatlabCode")},
      {"Tab_Solution", tabByKey("TabSolution")},
      {"MainForm_btnHelp", CaptionSetter(btnHelp_)},
      {"MainForm_btnOptions", CaptionSetter(btnOptions_)},
      {"MainForm_btnCopyFullCircuit", CaptionSetter(btnScreenShot_)},
      {"MainForm_btnEraseFullCircuit", CaptionSetter(btnDelete_)},
      {"MainForm_StatusAuthors", CaptionSetter(StatusPanel(2))},
      {"MainForm_mnuCopyLatex", listAction("actCopyLatex")},
      {"MainForm_mnuCopyMathMl", listAction("actCopyMathMl")},
      {"MainForm_mnuRotate", action("mnuRotate")},
      {"MainForm_mnuFlipH", action("mnuFlipH")},
      {"MainForm_mnuFlipV", action("mnuFlipV")},
      {"MainForm_mnuProperties", action("mnuProp")},
      {"MainForm_mnuDelete", action("mnuDelete")},
  };
  ApplyTexts(texts_, targets);
  solutionView_->ApplyTexts();

  // The flag changes only if each step succeeds: a text entry, a language folder, a resolved path
  // and a loadable picture. Otherwise the box keeps the picture it had.
  if (auto flagFile = texts_.GetLangText("language_icons")) {
    if (auto folder = FindLanguageFolder(appDir_)) {
      if (auto path = ResolveNoCase(*folder, *flagFile)) {
        const QPixmap flag = LoadFlagPicture(path->string());
        if (!flag.isNull()) flagBox_->setPixmap(flag);
      }
    }
  }

  const QFontMetrics metrics = fontMetrics();
  auto textWidth = [&metrics](const std::string& caption) {
    // A caption may hold several lines, and the widest one counts: lines of 40 and 65 pixels give
    // 65, not 105. An empty caption gives 0.
    int widest = 0;
    for (const QString& line : DisplayCaption(caption).split(QLatin1Char('\n')))
      widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
  };
  // Captions are read back from the buttons, so what is measured is the text they really carry
  // after ApplyTexts.
  auto caption = [](const QPushButton* b) { return b->text().toStdString(); };
  MainButtonCaptions captions;
  captions.SDomain = caption(btnSDomain_);
  captions.DCAnalysis = caption(btnDCAnalysis_);
  captions.CopyEQ = caption(btnCopyEQ_);
  captions.CopyGraphEQ = caption(btnCopyGraphEQ_);
  captions.ScreenShot = caption(btnScreenShot_);
  captions.Delete = caption(btnDelete_);
  captions.Options = caption(btnOptions_);
  captions.Help = caption(btnHelp_);
  // These two captions are taken from the texts, since the buttons were just given the
  // full-circuit wording. They join the width calculation alongside the captions now on display.
  captions.CopySelected = texts_.GetLangText("MainForm_btnCopySelectedObjects");
  captions.EraseSelected = texts_.GetLangText("MainForm_btnEraseSelectedObjects");
  const MainButtonWidths widths = ComputeMainButtonWidths(captions, textWidth);
  // Buttons of one column share one width, and each keeps its own height.
  for (QPushButton* b : {btnSDomain_, btnDCAnalysis_, btnCopyEQ_, btnCopyGraphEQ_})
    b->resize(widths.LeftColumn, b->height());
  for (QPushButton* b : {btnScreenShot_, btnDelete_, btnOptions_, btnHelp_})
    b->resize(widths.RightColumn, b->height());

  // The editor pointer starts as null, so texts can be applied before an editor is set.
  if (editor_) editor_->ApplyTexts();
  // Longer captions need a larger window before any control is cut or covered.
  setMinimumSize(MinimumFormSize());
  // Placement comes after the resizing, so that it works with the new button widths and minimum
  // size.
  LayoutMainWindow();
  RedrawForScreen();
}

}  // namespace kes::gui
