#pragma once

#include <QMainWindow>
#include <QString>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>

#include "app/ExportFiles.h"
#include "app/RecentFiles.h"

class QAction;
class QMenu;

namespace kes {
class Autosaver;
class IMessageService;
class ISettingsStore;
class Session;
}  // namespace kes

namespace kes::gui {

class MainForm;

// The file choosers, which tests replace so that no real dialog opens. An empty path is a
// cancelled choice.
class IFileChooser {
 public:
  enum class Kind { CircuitFile, Netlist };
  virtual ~IFileChooser() = default;
  virtual std::string ChooseOpen(QWidget* parent, const QString& title, const std::string& folder,
                                 Kind kind, const QString& filters) = 0;
  virtual std::string ChooseSave(QWidget* parent, const QString& title,
                                 const std::string& suggested, const QString& filters) = 0;
};

// QFileDialog.
class QtFileChooser final : public IFileChooser {
 public:
  std::string ChooseOpen(QWidget* parent, const QString& title, const std::string& folder,
                         Kind kind, const QString& filters) override;
  std::string ChooseSave(QWidget* parent, const QString& title, const std::string& suggested,
                         const QString& filters) override;
};

// The application's top-level window: the main form at its design positions as the central
// widget, under a menu bar for files, undo and help. It asks before unsaved changes would be lost,
// keeps the title and its modified mark, writes an autosave within a while of each change and
// offers the autosaves of crashed runs at start.
class AppWindow : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr int kAutosaveDelayMs = 30000;

  AppWindow(Session& session, IMessageService& messages, ISettingsStore& settings,
            std::string appDir, IFileChooser& files, std::filesystem::path autosaveFolder,
            QWidget* parent = nullptr);
  ~AppWindow() override;

  // The language, the window, the recovery offer, then `file` when one is given. False when the
  // user cancelled the language chooser of a first start.
  bool Start(const std::string& file = {});

  MainForm* Form() const { return form_; }
  // A menu entry by object name: "actNew", "actOpen", "actClearRecent", "actSave", "actSaveAs",
  // "actImport", the export entries of ExportChoices, "actQuit", "actUndo", "actRedo", "actErase",
  // "actZoomIn", "actZoomOut", "actZoomActual", "actZoomFit", "actTransfer", "actHelp", "actAbout".
  QAction* Action(const char* name) const;
  QMenu* RecentMenu() const { return recentMenu_; }
  Autosaver* Autosave() const { return autosaver_.get(); }
  QTimer& AutosaveTimer() { return autosaveTimer_; }

  // The menu's commands. Each returns false when it did not happen (cancelled, refused, failed).
  bool NewDocument();
  bool Open();
  bool ImportNetlist();
  // File > Export: the format's file chosen, then written; a refusal or failure is shown.
  bool Export(ExportFormat format);
  // Opens a circuit file or imports a netlist, after the unsaved-changes question.
  bool OpenFile(const std::string& path);
  bool Save();
  bool SaveAs();
  void Undo();
  void Redo();
  void ShowAbout();
  // Hands a snapshot of the present document to the autosave (the timer's work).
  void AutosaveNow();
  // Offers each autosave of a crashed run: Open, Keep for later, Discard.
  void OfferRecovery();

  // Title, modified mark, menu captions and states, after anything that may have changed them.
  void RefreshState();
  // The recent-files menu as the settings hold the list.
  void RefreshRecentMenu();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateMenus();
  void ApplyTexts();
  bool SaveTo(const std::filesystem::path& path);
  void FollowDocument();
  void CircuitChanged();
  bool MayDropDocument();
  bool OpenChecked(const std::string& path);
  void ShowError(const char* promptKey, const char* titleKey, const std::string& detail);
  QString Filters(IFileChooser::Kind kind) const;
  std::string Text(const char* key) const;

  Session& session_;
  IMessageService& messages_;
  IFileChooser& files_;
  RecentFiles recent_;
  MainForm* form_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  QMenu* exportMenu_ = nullptr;
  QMenu* editMenu_ = nullptr;
  QMenu* viewMenu_ = nullptr;
  QMenu* toolsMenu_ = nullptr;
  QMenu* helpMenu_ = nullptr;
  std::unique_ptr<Autosaver> autosaver_;
  QTimer autosaveTimer_;
  bool autosaveFailureShown_ = false;
  bool refreshQueued_ = false;
  std::size_t documentConnection_ = 0;
  std::size_t circuitConnection_ = 0;
};

}  // namespace kes::gui
