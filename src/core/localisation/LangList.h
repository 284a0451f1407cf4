#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "localisation/LangFiles.h"
#include "platform/MessageService.h"

namespace kes {

// One language of the chooser.
struct LangListItem {
  std::string ID;    // the language identifier, lowercased
  std::string Name;  // as the file writes it
  // The flag's file name as the file writes it (the one loaded, else the first listed).
  std::string FlagFile;
  // The flag picture shown with the item; empty when the language has none.
  std::string FlagPath;
};

struct FlagLoadResult {
  enum class Kind { Loaded, NotAPicture, Failed };
  Kind kind = Kind::Loaded;
  // For Failed: the platform's number and description of the failure.
  int errorNumber = 0;
  std::string description;
};

// The chooser's image list of flags, keyed by language identifier (QPixmaps in the GUI).
class IFlagImages {
 public:
  virtual ~IFlagImages() = default;
  virtual bool Has(std::string_view id) const = 0;
  // Loads the picture file and stores it under `id`.
  virtual FlagLoadResult Add(std::string_view id, const std::string& path) = 0;
};

struct LangList {
  LangLoadStatus Status = LangLoadStatus::FileMissing;
  std::vector<LangListItem> Items;  // in file order, each identifier once
};

// The language of the built-in captions, offered alone when the language file exists but cannot
// be used: choosing it keeps those captions.
inline constexpr std::string_view kBuiltInLanguageID = "fr";
LangListItem BuiltInLanguage();

// Reads the languages and their flags from `appDir`/LANGUAGE/LANGUAGE.INI. Flag pictures go into
// `images`; without an image list every regular flag file counts as a picture. A flag name that is
// not a plain file name is reported as a missing file, and one that names no regular file as no
// picture; no other file than a regular one is ever opened. Problems are reported through
// `messages` and reading goes on. When the file itself cannot be used, the list holds
// BuiltInLanguage() alone.
LangList LoadLangList(std::string_view appDir, IMessageService& messages,
                      IFlagImages* images = nullptr);

// The picture file of a flag named by the language file (the text "language_icons" of the
// language in use), looked up without regard to case in the LANGUAGE folder that holds the
// language file. Nothing when there is no such file.
std::optional<std::string> FindFlagFile(std::string_view appDir, std::string_view fileName);

}  // namespace kes
