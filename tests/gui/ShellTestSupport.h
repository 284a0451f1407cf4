#pragma once

// Helpers shared by the widget tests of the main window and its dialogs.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "../core/support/MemorySettings.h"
#include "../core/support/RecordingMessages.h"
#include "platform/SettingsStore.h"

namespace kes::test {

inline std::string LanguageSetting(const ISettingsStore& s) {
  return s.Get("KESTRELION", "Language", "LanguageID");
}

// The folder of the built program, which holds the shipped LANGUAGE folder.
inline std::string BuiltAppDir() {
  return qEnvironmentVariable("KES_BIN_DIR").toStdString() + "/";
}

// Runs `act` on the next modal dialog once it is open (dialogs block in exec(), so the test has to
// act from inside the event loop). The wait ends with `owner`, so it never outlives the test.
inline void WhenModal(QObject* owner, std::function<void(QWidget*)> act, int triesLeft = 200) {
  QTimer::singleShot(10, owner, [owner, act, triesLeft] {
    if (QWidget* w = QApplication::activeModalWidget())
      act(w);
    else if (triesLeft > 0)
      WhenModal(owner, act, triesLeft - 1);
  });
}

}  // namespace kes::test
