#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "document/SchematicDocument.h"

namespace kes {

// A document read from a file. A circuit file keeps its path; an imported netlist is a new,
// untitled drawing (saving it asks for a circuit file's name) and brings the import's notes.
struct OpenedDocument {
  std::unique_ptr<SchematicDocument> document;
  std::vector<std::string> importNotes;
};

// Reads a circuit file or a netlist into a new document, unmodified. The error is one line,
// "FILE: where: what"; a netlist whose layout does not fit the canvas is refused here, since the
// canvas could neither show nor edit it.
std::variant<OpenedDocument, std::string> OpenDocumentFile(const std::string& path);

// Saves the document's circuit atomically to `path`. On success the document takes the path and
// is clean; otherwise it is left as it was (still modified) and the reason is returned, and the
// file that was there is left intact.
std::string SaveDocument(SchematicDocument& document, const std::filesystem::path& path);

// The window title: the file's name (or `untitled`), the "[*]" mark that the window replaces by
// its modified sign, and the application's title.
std::string DocumentWindowTitle(const SchematicDocument& document, std::string_view untitled,
                                std::string_view appTitle);

// Replaces "%1", "%2"... in a language text by the values, in one pass: a value that holds "%2"
// (a file name, say) stays as it is.
std::string FillText(std::string_view text, std::initializer_list<std::string_view> values);

}  // namespace kes
