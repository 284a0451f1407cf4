/*
 * Reads and writes one setting at a time as text, through a QSettings object opened anew for each
 * call.
 */
#include "platform/QtSettingsStore.h"

#include <QSettings>

namespace kes::gui {

std::string QtSettingsStore::Get(const std::string& app, const std::string& section,
                                 const std::string& key) const {
  const QString name = QString::fromStdString(app);
  QSettings settings(name, name);
  settings.beginGroup(QString::fromStdString(section));
  // A missing key yields an empty string, so callers cannot tell it from a stored empty value.
  return settings.value(QString::fromStdString(key)).toString().toStdString();
}

void QtSettingsStore::Set(const std::string& app, const std::string& section,
                          const std::string& key, const std::string& value) {
  const QString name = QString::fromStdString(app);
  QSettings settings(name, name);
  settings.beginGroup(QString::fromStdString(section));
  settings.setValue(QString::fromStdString(key), QString::fromStdString(value));
  settings.sync();
}

}  // namespace kes::gui
