/*
 * Turns a path into a document and a document back into a file, and builds texts for the user
 * around that. Failures travel as return values: opening gives the error string in place of a
 * document, while saving gives an empty string for success.
 */
#include "app/DocumentFiles.h"

#include <utility>

#include "fileformat/CircuitSource.h"

namespace kes {

std::variant<OpenedDocument, std::string> OpenDocumentFile(const std::string& path) {
  auto loaded = LoadCircuitFile(path, LoadPurpose::Drawing);
  if (auto* error = std::get_if<std::string>(&loaded)) return std::move(*error);
  LoadedCircuit& circuit = std::get<LoadedCircuit>(loaded);
  OpenedDocument opened;
  if (circuit.import) {
    if (!circuit.import->fitsCanvas)
      return path +
             ": the netlist's layout does not fit on the canvas; analyse it with "
             "kestrelion-cli instead";
    opened.importNotes = std::move(circuit.import->notes);
  }
  opened.document = std::make_unique<SchematicDocument>(std::move(circuit.circuit));
  // Made absolute so that the path still names the same file if the working directory changes
  // later.
  if (!circuit.import) opened.document->SetPath(std::filesystem::absolute(path));
  return opened;
}

std::string SaveDocument(SchematicDocument& document, const std::filesystem::path& path) {
  std::string error = SaveCircuitFile(path.string(), document.Schematic());
  if (!error.empty()) return error;
  document.SetPath(path);
  document.MarkClean();
  return {};
}

std::string DocumentWindowTitle(const SchematicDocument& document, std::string_view untitled,
                                std::string_view appTitle) {
  std::string name =
      document.Path().empty() ? std::string(untitled) : document.Path().filename().string();
  // The window reads "[*]" as its mark and "[*][*]" as a literal "[*]": a name may hold one.
  std::string escaped;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // Near the end of the name compare takes only the characters left, so a short tail simply
    // fails to match. "a[*]b" becomes "a[*][*]b": the skip of 2 plus the loop's own step passes
    // the whole mark.
    if (name.compare(i, 3, "[*]") == 0) {
      escaped += "[*][*]";
      i += 2;
    } else {
      escaped += name[i];
    }
  }
  return escaped + "[*] - " + std::string(appTitle);
}

std::string FillText(std::string_view text, std::initializer_list<std::string_view> values) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Just one digit is read, so with the value "x" the text "%12" gives "x2". A "%0", a lone "%"
    // or a number beyond the values is copied unchanged.
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const std::size_t n = static_cast<std::size_t>(text[i + 1] - '1');
      if (n < values.size()) {
        out += values.begin()[n];
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace kes
