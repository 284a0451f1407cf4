#pragma once

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <vector>

#include "analysis/AnalysisResult.h"
#include "export/EquationSvg.h"

namespace kes::gui {

// The equation list (or one equation, without its unknown) laid out with the fonts and measures
// of the equation pictures.
EquationListPicture EquationList(const std::vector<EquationItem>& items, bool showUnknowns);

// Draws the picture with the painter in its pixels: the same fonts and 2-pixel pen as the
// equation pictures.
void PaintEquationList(QPainter& painter, const EquationListPicture& picture);
QImage EquationListImage(const EquationListPicture& picture, int scale);
QByteArray EquationListPdf(const EquationListPicture& picture);

}  // namespace kes::gui
