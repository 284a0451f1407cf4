#pragma once

#include <string_view>

namespace kes {

// Where the chosen language is kept between runs.
inline constexpr std::string_view kSettingsApp = "KESTRELION";
inline constexpr std::string_view kSettingsSection = "Language";
inline constexpr std::string_view kSettingsKey = "LanguageID";

enum class LanguageStartStep { ApplyStored, ShowChooser };

// A language chosen in an earlier run is applied at once; otherwise the user must choose one
// before the main window appears.
LanguageStartStep DecideLanguageStart(std::string_view storedLanguageID);

enum class ChooserCancel { CloseDialog, EndProgram };

// Cancelling the chooser before any language was ever chosen leaves nothing to show: it ends the
// program.
ChooserCancel DecideChooserCancel(std::string_view currentLanguageID);

}  // namespace kes
