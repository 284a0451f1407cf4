/*
 * Reads flag pictures from disk and keeps the good ones in a hash. Add loads through
 * LoadFlagPicture, and storing and lookup share KeyOf, so the case of an identifier does not
 * matter.
 */
#include "localisation/QtFlagImages.h"

#include <unistd.h>

#include <QFile>
#include <QImageReader>

#include "base/FileAccess.h"

namespace kes::gui {
namespace {

QString KeyOf(std::string_view id) {
  return QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size())).toLower();
}

}  // namespace

QPixmap LoadFlagPicture(const std::string& path, FlagLoadResult* result) {
  FlagLoadResult outcome;
  QPixmap picture;
  // Only a regular file is read, checked on the descriptor that is read: a FIFO would block.
  const OpenedFile opened = OpenRegularFileForReading(path);
  QFile device;
  // No descriptor and no error number counts as a wrong kind of file, not as a failed read.
  if (opened.fd < 0 && opened.errorNumber == 0) {
    outcome.kind = FlagLoadResult::Kind::NotAPicture;
  } else if (opened.fd < 0 ||
             !device.open(opened.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    // QFile takes over the descriptor only when its open succeeds, so after a failure it must be
    // closed here.
    if (opened.fd >= 0) ::close(opened.fd);
    outcome.kind = FlagLoadResult::Kind::Failed;
    outcome.errorNumber = static_cast<int>(QFileDevice::OpenError);
    outcome.description = opened.fd < 0 ? opened.error : device.errorString().toStdString();
  } else {
    // The device has no file name, so the format is recognised from the content alone.
    QImageReader reader(&device);
    QImage image = reader.read();
    if (!image.isNull()) {
      picture = QPixmap::fromImage(image);
    } else if (reader.error() == QImageReader::UnsupportedFormatError ||
               reader.error() == QImageReader::InvalidDataError) {
      outcome.kind = FlagLoadResult::Kind::NotAPicture;
    } else {
      outcome.kind = FlagLoadResult::Kind::Failed;
      outcome.errorNumber = static_cast<int>(reader.error());
      outcome.description = reader.errorString().toStdString();
    }
  }
  if (result) *result = outcome;
  return picture;
}

bool QtFlagImages::Has(std::string_view id) const {
  return flags_.contains(KeyOf(id));
}

FlagLoadResult QtFlagImages::Add(std::string_view id, const std::string& path) {
  FlagLoadResult result;
  QPixmap picture = LoadFlagPicture(path, &result);
  // A failed load leaves an earlier flag under the same key in place; a good one replaces it.
  if (result.kind == FlagLoadResult::Kind::Loaded) flags_.insert(KeyOf(id), picture);
  return result;
}

QPixmap QtFlagImages::Flag(std::string_view id) const {
  // An unknown identifier gives a null pixmap.
  return flags_.value(KeyOf(id));
}

}  // namespace kes::gui
