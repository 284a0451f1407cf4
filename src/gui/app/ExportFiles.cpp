/*
 * Turns the session's document or its last analysis into the bytes of one export format and writes
 * them to a file. The table of choices ties each format to its menu entry, caption, label and
 * extension. WriteExport follows one of three branches, for the netlist, the equations or the
 * schematic, which fill the same byte string, and that string is written once at the end. A branch
 * with nothing to export returns early.
 */
#include "app/ExportFiles.h"

#include <QBuffer>
#include <QImage>
#include <filesystem>

#include "base/FileAccess.h"
#include "drawing/SchematicExport.h"
#include "export/EquationMath.h"
#include "fileformat/SpiceWriter.h"
#include "typeset/EquationExport.h"

namespace kes::gui {
namespace {

// Encodes in memory through a QBuffer. A null image, a buffer that does not open and a failed
// encoding all give an empty string, which the caller reads as failure.
std::string PngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
    return {};
  return bytes.toStdString();
}

// Selects the branch that needs an analysis result. An equation format left out here would fall
// through to the schematic branch.
bool IsEquations(ExportFormat f) {
  return f == ExportFormat::EquationsTex || f == ExportFormat::EquationsMml ||
         f == ExportFormat::EquationsSvg || f == ExportFormat::EquationsPdf ||
         f == ExportFormat::EquationsPng;
}

}  // namespace

const std::vector<ExportChoice>& ExportChoices() {
  // Built on the first call and kept for the whole run, so references into it stay valid. Several
  // formats share an extension (three schematic entries use .png), so the format cannot be told
  // from a file name. The escaped bytes in two labels are the UTF-8 multiplication sign.
  static const std::vector<ExportChoice> choices{
      {ExportFormat::SchematicSvg, "actExportSvg", "MainForm_mnuExportSchematic", "SVG", ".svg"},
      {ExportFormat::SchematicPdf, "actExportPdf", "MainForm_mnuExportSchematic", "PDF", ".pdf"},
      {ExportFormat::SchematicPng, "actExportPng", "MainForm_mnuExportSchematic", "PNG", ".png"},
      {ExportFormat::SchematicPng2, "actExportPng2", "MainForm_mnuExportSchematic",
       "PNG (2\xC3\x97)", ".png"},
      {ExportFormat::SchematicPng4, "actExportPng4", "MainForm_mnuExportSchematic",
       "PNG (4\xC3\x97)", ".png"},
      {ExportFormat::EquationsTex, "actExportTex", "MainForm_mnuExportEquations", "LaTeX", ".tex"},
      {ExportFormat::EquationsMml, "actExportMml", "MainForm_mnuExportEquations", "MathML", ".mml"},
      {ExportFormat::EquationsSvg, "actExportEqSvg", "MainForm_mnuExportEquations", "SVG", ".svg"},
      {ExportFormat::EquationsPdf, "actExportEqPdf", "MainForm_mnuExportEquations", "PDF", ".pdf"},
      {ExportFormat::EquationsPng, "actExportEqPng", "MainForm_mnuExportEquations", "PNG", ".png"},
      {ExportFormat::Netlist, "actExportNetlist", "MainForm_mnuExportNetlist", "SPICE", ".cir"},
  };
  return choices;
}

const ExportChoice& ChoiceOf(ExportFormat format) {
  for (const ExportChoice& c : ExportChoices())
    if (c.format == format) return c;
  // A format without a row gets the first entry, so the returned reference is valid in any case. A
  // new enumerator needs its own row.
  return ExportChoices().front();
}

// Everything is made in memory before the path is touched, so a refusal leaves an existing file as
// it was.
ExportOutcome WriteExport(Session& session, ExportFormat format, const std::string& path) {
  std::string bytes;
  if (format == ExportFormat::Netlist) {
    // A document without a path gives an empty title; otherwise only the file name goes into it,
    // not the folder.
    const std::filesystem::path file = session.Document().Path();
    const SpiceWriting netlist =
        WriteSpiceNetlist(session.Document().Schematic(),
                          file.empty() ? std::string() : "Kestrelion: " + file.filename().string());
    std::string refusals;
    // The line break goes before every refusal but the first, so two refusals make two lines with
    // no blank one. A single refusal stops the export.
    for (const std::string& r : netlist.refusals) refusals += (refusals.empty() ? "" : "\n") + r;
    if (!refusals.empty()) return {{}, refusals};
    bytes = netlist.text;
  } else if (IsEquations(format)) {
    const std::optional<AnalysisResult>& result = session.LastResult();
    if (!result || result->stopped || result->equations.empty())
      return {"ExportNeedsEquations_MsgBox_Prompt", {}};
    const std::vector<EquationItem>& items = result->equations;
    ExportText doc;
    if (format == ExportFormat::EquationsTex) doc = EquationsLatexDocument(items);
    if (format == ExportFormat::EquationsMml) doc = EquationsMathMlDocument(items);
    if (!doc.error.empty()) return {{}, doc.error};
    // Still empty for the three picture formats, which fill it in the block below.
    bytes = doc.text;
    if (format == ExportFormat::EquationsSvg || format == ExportFormat::EquationsPdf ||
        format == ExportFormat::EquationsPng) {
      const EquationListPicture picture = EquationList(items, true);
      if (format == ExportFormat::EquationsSvg) bytes = EquationListSvg(picture);
      if (format == ExportFormat::EquationsPdf) bytes = EquationListPdf(picture).toStdString();
      if (format == ExportFormat::EquationsPng) bytes = PngBytes(EquationListImage(picture, 1));
    }
  } else {
    const SchematicScene scene = session.Scene();
    if (format == ExportFormat::SchematicPng || format == ExportFormat::SchematicPng2 ||
        format == ExportFormat::SchematicPng4) {
      const int scale = format == ExportFormat::SchematicPng    ? 1
                        : format == ExportFormat::SchematicPng2 ? 2
                                                                : 4;
      bytes = PngBytes(SchematicPicture(scene, scale));
    } else if (const auto vector = DrawSchematicVector(scene)) {
      bytes = format == ExportFormat::SchematicSvg
                  ? VectorDrawingSvg(vector->drawing, vector->view)
                  : VectorPdf(vector->drawing, vector->view).toStdString();
    }
    // Also reached when the vector drawing returned nothing and left the bytes untouched.
    if (bytes.empty()) return {"ExportEmpty_MsgBox_Prompt", {}};
  }
  // A picture too large for the raster engine comes back empty; an empty file would hide that.
  if (bytes.empty()) return {{}, path + ": the picture is too large to be made"};
  const std::string error = WriteFileAtomically(path, bytes);
  if (!error.empty()) return {{}, path + ": " + error};
  return {};
}

}  // namespace kes::gui
