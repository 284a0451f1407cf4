#pragma once

#include <string_view>
#include <vector>

#include "platform/MessageService.h"

namespace kes {

// The fixed messages about the language file and its flag pictures. They never come from the
// language file itself, which may be the very thing that is missing.

// `appDir` is the program's folder; the message names its LANGUAGE sub-directory.
Message LanguageFileMissingMessage(std::string_view appDir);

// The language file exists but cannot be used; `reason` says why.
Message LanguageFileUnreadableMessage(std::string_view path, std::string_view reason);

// `languageFolder` is the LANGUAGE folder that was searched, without a trailing "/".
Message FlagFileMissingMessage(std::string_view fileName, std::string_view languageFolder);

Message FlagNotPictureMessage(std::string_view fileName);

// Two messages: the platform's description of the failure, then the fixed text titled with the
// failure's number.
std::vector<Message> FlagCannotOpenMessages(std::string_view fileName, int errorNumber,
                                            std::string_view description);

}  // namespace kes
