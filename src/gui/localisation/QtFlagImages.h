#pragma once

#include <QHash>
#include <QPixmap>
#include <QString>

#include "localisation/LangList.h"

namespace kes::gui {

// The chooser's image list: flag pictures keyed by lowercased language identifier.
class QtFlagImages final : public IFlagImages {
 public:
  bool Has(std::string_view id) const override;
  FlagLoadResult Add(std::string_view id, const std::string& path) override;
  QPixmap Flag(std::string_view id) const;

 private:
  QHash<QString, QPixmap> flags_;
};

// Loads a picture file for display; `result` tells why it failed when it did.
QPixmap LoadFlagPicture(const std::string& path, FlagLoadResult* result = nullptr);

}  // namespace kes::gui
