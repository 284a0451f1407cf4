/*
 * Builds a fixed-size dialog whose controls edit the caller's option flags and script target in
 * place. The constructor creates the controls, puts the localised captions on them, loads the
 * current values with the preview held back, and then draws the preview once. From then on a click
 * on a check box stores its flag and calls UpdatePreview, while the radio buttons and the combo
 * box just store their value. The preview is a small picture of child widgets stacked in order of
 * creation: dot grid, wires, symbols, labels.
 */
#include "app/OptionsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "app/DesignFont.h"
#include "app/OptionsPreview.h"
#include "app/TextApplication.h"
#include "drawing/Element.h"
#include "localisation/TextSetters.h"

namespace kes::gui {
namespace {

// The check boxes reach up to the preview, so that their captions in every language fit.
constexpr int kCheckWidth = 132;

// The sample circuit's wires and junction, drawn under the symbols of the preview.
class PreviewWires final : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  // The coordinates are those of the preview picture, because this widget lies over it from 0,0 at
  // the same 177 by 177 size. The symbols' positions in CreateControls must move together with
  // them: the upper wires drop to y = 66, two pixels past the tops of the source and resistor at y
  // = 64.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(QColor(0, 0, 255));
    const QLine wires[] = {{20, 48, 108, 48},  {20, 48, 20, 66},   {108, 48, 108, 66},
                           {20, 120, 20, 100}, {20, 120, 56, 120}, {60, 122, 60, 140}};
    for (const QLine& w : wires) p.drawLine(w);
    p.setBrush(QColor(0, 0, 255));
    p.drawEllipse(105, 96, 6, 6);
  }
};

// A picture of the canvas's 8-pixel dot grid.
class GridPicture final : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  // Dots start at the widget's own corner. At the 173 by 148 pixels given in CreateControls, x
  // runs 0 to 168 and y 0 to 144, which makes 22 columns and 19 rows.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(QColor(128, 128, 128));
    for (int y = 0; y < height(); y += 8)
      for (int x = 0; x < width(); x += 8) p.drawPoint(x, y);
  }
};

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& r) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setGeometry(r);
  return l;
}

// The title and the line under it use the top 25 pixels of the frame, so controls placed inside
// start lower, at y = 32.
QFrame* MakeFrame(QWidget* parent, const QRect& r) {
  auto* f = new QFrame(parent);
  f->setFrameShape(QFrame::Box);
  f->setFrameShadow(QFrame::Sunken);
  f->setGeometry(r);
  // The line under the centred title, in the shadow colour.
  auto* line = new QFrame(f);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Plain);
  line->setForegroundRole(QPalette::Dark);
  line->setGeometry(0, 24, r.width(), 1);
  return f;
}

// Works on a copy of the label's font and sets it back, so size and family stay as they were.
void Underline(QLabel* label) {
  QFont f = label->font();
  f.setUnderline(true);
  label->setFont(f);
}

}  // namespace

// Binds the target to the dialog's own member, so a choice made here ends with the dialog. The
// member is not yet initialised when the reference is passed, which is why the other constructor
// may only take its address in the initialiser list; its default is in place before the body reads
// it.
OptionsForm::OptionsForm(OptionFlags& options, const ITextSource& texts, QWidget* parent)
    : OptionsForm(options, ownTarget_, texts, parent) {}

// Both options and target are kept by reference and written on later clicks, so they must outlive
// the dialog.
OptionsForm::OptionsForm(OptionFlags& options, ScriptTarget& target, const ITextSource& texts,
                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      options_(options),
      target_(&target) {
  setObjectName(QStringLiteral("OptionsForm"));
  setWindowTitle(QStringLiteral("Options"));
  setFixedSize(345, 369);
  setFont(DesignFont(font()));
  CreateControls();

  // Needs the controls of CreateControls, since the setters are built from their pointers.
  ApplyOptionsTexts(texts);
  lblVDC_->setText(QStringLiteral("vdc1\n120 V\n60 Hz"));
  lblR_->setText(QStringLiteral("R1\n220 ohms"));
  // While this is set, UpdatePreview returns at once. The values are loaded with setChecked and
  // setCurrentIndex, which emit neither clicked nor activated, so loading writes nothing back to
  // the options or the target.
  initializing_ = true;
  chkShowPartNames_->setChecked(options_.ShowPartNames);
  chkShowValues_->setChecked(options_.ShowValues);
  chkShowNodeNames_->setChecked(options_.ShowNodeNames);
  chkShowGrid_->setChecked(options_.ShowGrid);
  // One flag drives both radio buttons: with NumericResults false, optSymbolic_ is checked and
  // optNumeric_ is not.
  optNumeric_->setChecked(options_.NumericResults);
  optSymbolic_->setChecked(!options_.NumericResults);
  // The combo box was filled from kScriptTargets, one entry each, so its count is a valid bound
  // for the array. A target that matches none leaves the first entry selected.
  for (int k = 0; k < cboScriptTarget_->count(); ++k)
    if (kScriptTargets[k] == *target_) cboScriptTarget_->setCurrentIndex(k);
  // Must be cleared before the call below, which would otherwise do nothing and leave the preview
  // unsized.
  initializing_ = false;
  UpdatePreview();
}

void OptionsForm::CreateControls() {
  frame1_ = MakeFrame(this, {8, 0, 329, 217});
  lblSchematicOptions_ = MakeLabel(frame1_, "lblSchematicOptions",
                                   QStringLiteral("Affichage des propriétés"), {0, 8, 328, 13});
  lblSchematicOptions_->setAlignment(Qt::AlignCenter);
  lblComponents_ =
      MakeLabel(frame1_, "lblComponents", QStringLiteral("Composantes"), {8, 32, 113, 17});
  lblNodes_ = MakeLabel(frame1_, "lblNodes", QStringLiteral("Câbles"), {8, 114, 137, 17});
  lblBackground_ =
      MakeLabel(frame1_, "lblBackground", QStringLiteral("Fond de la fenêtre"), {8, 175, 137, 17});
  for (QLabel* l : {lblComponents_, lblNodes_, lblBackground_}) Underline(l);

  // Makes a check box bound to one flag through a pointer to member. The slot stores the flag
  // before it refreshes the preview, because UpdatePreview reads most flags from the options and
  // not from the boxes.
  auto check = [this](const char* name, const QString& text, const QRect& r,
                      bool OptionFlags::*flag) {
    auto* c = new QCheckBox(text, frame1_);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(r);
    connect(c, &QCheckBox::clicked, this, [this, c, flag] {
      options_.*flag = c->isChecked();
      UpdatePreview();
    });
    return c;
  };
  chkShowPartNames_ = check("chkShowPartNames", QStringLiteral("Afficher les noms"),
                            {8, 50, kCheckWidth, 17}, &OptionFlags::ShowPartNames);
  chkShowValues_ = check("chkShowValues", QStringLiteral("Afficher les valeurs"),
                         {8, 72, kCheckWidth, 17}, &OptionFlags::ShowValues);
  chkShowNodeNames_ = check("chkShowNodeNames", QStringLiteral("Afficher les noms"),
                            {8, 132, kCheckWidth, 17}, &OptionFlags::ShowNodeNames);
  chkShowGrid_ = check("chkShowGrid", QStringLiteral("Afficher la grille"),
                       {8, 193, kCheckWidth, 17}, &OptionFlags::ShowGrid);

  picture1_ = new QWidget(frame1_);
  picture1_->setObjectName(QStringLiteral("Picture1"));
  picture1_->setGeometry(144, 32, 177, 177);
  picture1_->setAutoFillBackground(true);
  QPalette white = picture1_->palette();
  white.setColor(QPalette::Window, Qt::white);
  picture1_->setPalette(white);
  // Applies to the children too, so the sample button and symbols cannot be clicked; NoFocus below
  // keeps the keyboard off the button as well.
  picture1_->setAttribute(Qt::WA_TransparentForMouseEvents);
  btnPreview_ = new QPushButton(QStringLiteral("Aperçu"), picture1_);
  btnPreview_->setObjectName(QStringLiteral("btnPreview"));
  btnPreview_->setGeometry(0, 0, 173, 25);
  btnPreview_->setFocusPolicy(Qt::NoFocus);
  // Siblings created later are painted on top, so the grid has to come before the wires, and the
  // wires before the symbols and labels.
  grid_ = new GridPicture(picture1_);
  grid_->setObjectName(QStringLiteral("Grid"));
  grid_->setGeometry(4, 27, 173, 148);
  auto* wires = new PreviewWires(picture1_);
  wires->setGeometry(0, 0, 177, 177);
  // The parent picture owns the symbols. Pointers are kept just for the source and the resistor,
  // whose height UpdatePreview needs to place their labels.
  auto symbol = [this](const char* cls, int rotation, int left, int top) {
    auto* e = new Element(picture1_);
    e->SetClass(QString::fromLatin1(cls));
    e->SetRotation(rotation);
    e->move(left, top);
    return e;
  };
  imgVDC_ = symbol("VDC", 90, 8, 64);
  imgR_ = symbol("R", 90, 96, 64);
  symbol("DOT", 0, 48, 108);
  symbol("GND", 0, 48, 136);
  lblNode1_ = MakeLabel(picture1_, "lblNode1", QStringLiteral("v1"), {16, 32, 96, 13});
  lblNode2_ = MakeLabel(picture1_, "lblNode2", QStringLiteral("v0"), {24, 104, 32, 13});
  lblNode1_->setAlignment(Qt::AlignCenter);
  lblNode2_->setAlignment(Qt::AlignCenter);
  // These two start with no size. UpdatePreview gives them their height and top, while the left
  // edges 34 and 120 set here stay.
  lblVDC_ = MakeLabel(picture1_, "lblVDC", QString(), {34, 64, 0, 0});
  lblR_ = MakeLabel(picture1_, "lblR", QString(), {120, 64, 0, 0});

  frame2_ = MakeFrame(this, {8, 216, 329, 113});
  lblExtractedEquationsSetup_ =
      MakeLabel(frame2_, "lblExtractedEquationsSetup",
                QStringLiteral("Types de formules extraites"), {0, 8, 328, 13});
  lblExtractedEquationsSetup_->setAlignment(Qt::AlignCenter);
  optSymbolic_ = new QRadioButton(
      QStringLiteral("Trouver les fonctions algébriques ( Ex.: v1 = (R1+R3)/s² )"), frame2_);
  optSymbolic_->setObjectName(QStringLiteral("optSymbolic"));
  optSymbolic_->setGeometry(8, 32, 319, 17);
  optNumeric_ = new QRadioButton(
      QStringLiteral("Trouver les valeurs numériques ( Ex.: v1 = 3/s² )"), frame2_);
  optNumeric_->setObjectName(QStringLiteral("optNumeric"));
  optNumeric_->setGeometry(8, 56, 319, 17);
  // The buttons share a parent, so Qt unchecks one when the other is chosen, and each click
  // handler writes the one flag they have in common.
  connect(optNumeric_, &QRadioButton::clicked, this, [this] { options_.NumericResults = true; });
  connect(optSymbolic_, &QRadioButton::clicked, this, [this] { options_.NumericResults = false; });
  lblScriptTarget_ =
      MakeLabel(frame2_, "lblScriptTarget", QStringLiteral("Script pour :"), {8, 84, 84, 17});
  cboScriptTarget_ = new QComboBox(frame2_);
  cboScriptTarget_->setObjectName(QStringLiteral("cboScriptTarget"));
  cboScriptTarget_->setGeometry(92, 81, 229, 22);
  // The length is passed with the pointer, so the word need not end in a zero byte.
  for (ScriptTarget t : kScriptTargets)
    cboScriptTarget_->addItem(
        QString::fromLatin1(TargetWord(t).data(), static_cast<int>(TargetWord(t).size())));
  // Emitted for a choice by the user, not for setCurrentIndex. The range test also turns away the
  // index -1 of an empty selection.
  connect(cboScriptTarget_, &QComboBox::activated, this, [this](int index) {
    if (index >= 0 && index < static_cast<int>(std::size(kScriptTargets)))
      *target_ = kScriptTargets[index];
  });

  btnCancel_ = new QPushButton(QStringLiteral("Annuler"), this);
  btnCancel_->setObjectName(QStringLiteral("btnCancel"));
  btnCancel_->setGeometry(184, 336, 73, 25);
  btnOK_ = new QPushButton(QStringLiteral("OK"), this);
  btnOK_->setObjectName(QStringLiteral("btnOK"));
  btnOK_->setGeometry(264, 336, 73, 25);
  // Neither button may become the dialog's default, so Enter typed in another control neither
  // confirms nor rejects.
  for (QPushButton* b : {btnCancel_, btnOK_}) b->setAutoDefault(false);
  // Rejecting just closes the dialog: values already stored by clicks stay stored.
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnOK_, &QPushButton::clicked, this, [this] {
    // Sent before accept, so directly connected slots run while the dialog is still open.
    emit Confirmed();
    accept();
  });
}

void OptionsForm::ApplyOptionsTexts(const ITextSource& texts) {
  // Makes a setter for one combo box entry. It changes the caption alone; the choice is mapped by
  // index, so the indices below must keep to the order of kScriptTargets.
  const auto entry = [this](int index) {
    return [this, index](const std::string& text) {
      cboScriptTarget_->setItemText(index, DisplayCaption(text));
    };
  };
  const TextTarget targets[] = {
      {"OptionsForm_Title", CaptionSetter(this)},
      {"OptionsForm_lblScriptTarget", CaptionSetter(lblScriptTarget_)},
      {"OptionsForm_cboTargetClassic", entry(0)},
      {"OptionsForm_cboTargetMatlab", entry(1)},
      {"OptionsForm_cboTargetOctave", entry(2)},
      {"OptionsForm_cboTargetSympy", entry(3)},
      {"OptionsForm_lblComponents", CaptionSetter(lblComponents_)},
      {"OptionsForm_lblNodes", CaptionSetter(lblNodes_)},
      {"OptionsForm_lblBackground", CaptionSetter(lblBackground_)},
      {"OptionsForm_btnPreview", CaptionSetter(btnPreview_)},
      {"OptionsForm_chkShowComponentNames", CaptionSetter(chkShowPartNames_)},
      {"OptionsForm_chkShowComponentValues", CaptionSetter(chkShowValues_)},
      {"OptionsForm_chkShowGrid", CaptionSetter(chkShowGrid_)},
      {"OptionsForm_chkShowNodeNames", CaptionSetter(chkShowNodeNames_)},
      {"OptionsForm_lblSchematicOptions", CaptionSetter(lblSchematicOptions_)},
      {"OptionsForm_lblExtractedEquationsSetup", CaptionSetter(lblExtractedEquationsSetup_)},
      {"OptionsForm_optSymbolic", CaptionSetter(optSymbolic_)},
      {"OptionsForm_optNumeric", CaptionSetter(optNumeric_)},
      {"OptionsForm_btnOK", CaptionSetter(btnOK_)},
      {"OptionsForm_btnCancel", CaptionSetter(btnCancel_)},
  };
  ApplyTexts(texts, targets);
}

// Part names are read from the check box and the other flags from the options; after a click both
// agree, since the handler has stored the flag first.
void OptionsForm::UpdatePreview() {
  if (initializing_) return;
  // Hidden until the end, so that the labels do not appear with a new text at an old size or
  // place.
  lblVDC_->hide();
  lblR_->hide();
  const PreviewContent p = PreviewFor(chkShowPartNames_->isChecked(), options_.ShowValues,
                                      options_.ShowNodeNames, options_.ShowGrid);
  lblVDC_->setText(QString::fromStdString(p.SourceLabel));
  lblR_->setText(QString::fromStdString(p.ResistorLabel));
  lblNode1_->setVisible(p.NodeNamesVisible);
  lblNode2_->setVisible(p.NodeNamesVisible);
  grid_->setVisible(p.GridVisible);
  for (auto [label, img] : {std::pair{lblVDC_, imgVDC_}, std::pair{lblR_, imgR_}}) {
    // The size must be settled before the move, because the top is computed from the label's new
    // height. An empty label is forced to 0 by 0 instead of keeping whatever size adjustSize gives
    // it.
    label->adjustSize();
    if (label->text().isEmpty()) label->resize(0, 0);
    label->move(label->x(), CentredLabelTop(img->y(), img->height(), label->height()));
  }
  lblVDC_->show();
  lblR_->show();
}

}  // namespace kes::gui
