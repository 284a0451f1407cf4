#include "editor/PropForm.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <algorithm>

#include "app/DesignFont.h"
#include "editor/PropKeyFilter.h"
#include "editor/PropertiesModel.h"

namespace kes::gui {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

constexpr int kBoxWidth = 145;
constexpr int kButtonWidth = 89;
constexpr int kDialogWidth = 321;
constexpr int kWarningWidth = 273;
constexpr int kWarningHeight = 73;

constexpr int kBoxLeft = 80;
constexpr int kSmallestCaptionPixels = 9;

QLabel* RowLabel(QWidget* parent, const QString& text, int x, int y, const QString& name) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  l->move(x, y);
  l->adjustSize();
  return l;
}

// The value boxes stand at a fixed place and would cover the end of a longer caption (a
// translation): such a caption is set a little smaller until it ends before its box.
void FitBeforeBox(QLabel* caption) {
  QFont f = caption->font();
  while (caption->x() + caption->width() > kBoxLeft - 2 && f.pixelSize() > kSmallestCaptionPixels) {
    f.setPixelSize(f.pixelSize() - 1);
    caption->setFont(f);
    caption->adjustSize();
  }
}

// The filter of a value box on every way text arrives: typing, the paste keys, the context
// menu, the middle button's selection and dropping all end in the line edit's one insertion,
// which consults its validator and undoes a refused change. The key filter alone sees none of
// them but typing.
class ValueBoxValidator final : public QValidator {
 public:
  ValueBoxValidator(bool formulaPart, int box, QLineEdit* edit)
      : QValidator(edit), formulaPart_(formulaPart), box_(box), accepted_(edit->text()) {
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { accepted_ = text; });
  }

  State validate(QString& input, int&) const override {
    return AcceptPropertyEdit(formulaPart_, box_, accepted_.toStdString(), input.toStdString())
               ? Acceptable
               : Invalid;
  }

 private:
  bool formulaPart_;
  int box_;
  QString accepted_;  // the box's text before the change being validated
};

}  // namespace

PropForm::PropForm(PropertiesModel& model, QWidget* parent) : QDialog(parent), model_(model) {
  setObjectName(QStringLiteral("PropForm"));
  setWindowTitle(Q(model.title));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setModal(true);
  setFont(DesignFont(font()));

  names_.push_back(RowLabel(this, Q(model.nameCaption), 16, 11, QStringLiteral("PropertyName0")));
  FitBeforeBox(names_.back());
  auto* nameBox = new QLineEdit(Q(model.name), this);
  nameBox->setObjectName(QStringLiteral("PropertyValue0"));
  nameBox->setGeometry(kBoxLeft, 8, kBoxWidth, PropertiesModel::kBoxHeight);
  nameBox->installEventFilter(this);
  values_.push_back(nameBox);
  units_.push_back(RowLabel(this, QString(), 232, 11, QStringLiteral("PropertyUnit0")));

  for (int i = 1; i <= static_cast<int>(model.rows.size()); ++i) {
    const PropertyRow& row = model.rows[static_cast<size_t>(i - 1)];
    QLabel* name =
        RowLabel(this, Q(row.caption), 16, row.top + 3, QStringLiteral("PropertyName%1").arg(i));
    name->setProperty("tag", Q(row.key));
    FitBeforeBox(name);
    names_.push_back(name);
    units_.push_back(
        RowLabel(this, Q(row.unit), 232, row.top + 3, QStringLiteral("PropertyUnit%1").arg(i)));
    if (row.combo) {
      combo_ = new QComboBox(this);
      combo_->setObjectName(QStringLiteral("PropertyCombo0"));
      combo_->setEditable(false);
      for (const std::string& item : row.items) combo_->addItem(Q(item));
      combo_->setCurrentIndex(row.selected);
      combo_->setGeometry(kBoxLeft, row.top, kBoxWidth, PropertiesModel::kBoxHeight);
      comboRow_ = i;
      values_.push_back(nullptr);
    } else {
      auto* box = new QLineEdit(Q(row.text), this);
      box->setObjectName(QStringLiteral("PropertyValue%1").arg(i));
      box->setGeometry(kBoxLeft, row.top, kBoxWidth, PropertiesModel::kBoxHeight);
      box->installEventFilter(this);
      box->setValidator(new ValueBoxValidator(model.FormulaPart(), i, box));
      values_.push_back(box);
    }
  }

  innerHeight_ = model.InnerHeight();
  cancel_ = new QPushButton(Q(model.cancelCaption), this);
  cancel_->setObjectName(QStringLiteral("BtnCancel"));
  cancel_->setGeometry(120, model.ButtonTop(), kButtonWidth, PropertiesModel::kButtonHeight);
  cancel_->setAutoDefault(false);
  ok_ = new QPushButton(Q(model.okCaption), this);
  ok_->setObjectName(QStringLiteral("BtnOK"));
  ok_->setGeometry(216, model.ButtonTop(), kButtonWidth, PropertiesModel::kButtonHeight);
  ok_->setDefault(true);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(ok_, &QPushButton::clicked, this, &PropForm::Ok);

  int height = innerHeight_;
  if (model.FormulaPart()) {
    // The caution goes below the buttons; the dialog grows to show it.
    warning_ = new QFrame(this);
    warning_->setObjectName(QStringLiteral("WarningBox"));
    warning_->setFrameShape(QFrame::StyledPanel);
    warning_->setGeometry(16, innerHeight_, kWarningWidth, kWarningHeight);
    auto* caption = new QLabel(Q(model.cautionCaption), warning_);
    caption->setObjectName(QStringLiteral("lblCaution"));
    QFont f = caption->font();
    f.setBold(true);
    f.setUnderline(true);
    caption->setFont(f);
    caption->setGeometry(8, 4, kWarningWidth - 16, 16);
    auto* text = new QLabel(Q(model.cautionText), warning_);
    text->setObjectName(QStringLiteral("lblCautionText"));
    text->setWordWrap(true);
    // A longer translation of the caution takes more lines: the panel grows rather than cut it.
    const int textWidth = kWarningWidth - 16;
    const int textHeight = std::max(kWarningHeight - 24, text->heightForWidth(textWidth));
    text->setGeometry(8, 20, textWidth, textHeight);
    const int warningHeight = textHeight + 24;
    warning_->resize(kWarningWidth, warningHeight);
    height = innerHeight_ + warningHeight + 8;
  }
  setFixedSize(kDialogWidth, height);
  nameBox->setFocus();
}

bool PropForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* box = qobject_cast<QLineEdit*>(watched);
  int index = values_.indexOf(box);
  auto* key = static_cast<QKeyEvent*>(event);
  // Only keys that type a character (or backspace) are filtered; keys that move, confirm,
  // cancel or delete forward pass.
  QString text = key->text();
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
      return QDialog::eventFilter(watched, event);
    default:
      break;
  }
  if (index < 0 || text.isEmpty()) return QDialog::eventFilter(watched, event);
  // Shortcuts (Ctrl+A, Ctrl+Z, Ctrl+V...) type no character: their text is a control character.
  // What a paste brings is checked as an edit.
  if (text.size() == 1 && text.front().unicode() < 0x20 && key->key() != Qt::Key_Backspace)
    return QDialog::eventFilter(watched, event);
  char32_t c = text.toUcs4().value(0);
  if (key->key() == Qt::Key_Backspace) c = 8;
  if (!AcceptPropertyKey(model_.FormulaPart(), index, box->text().toStdString(), c)) return true;
  return QDialog::eventFilter(watched, event);
}

void PropForm::Ok() {
  model_.name = values_[0]->text().toStdString();
  for (int i = 1; i < values_.size(); ++i) {
    PropertyRow& row = model_.rows[static_cast<size_t>(i - 1)];
    if (i == comboRow_) {
      row.text = combo_->currentText().toStdString();
    } else if (values_[i]) {
      row.text = values_[i]->text().toStdString();
    }
  }
  bool done = model_.Confirm();
  values_[0]->setText(QString::fromStdString(model_.name));
  if (!done) {
    // The refused box keeps the user's text (or shows the limit it was clamped to).
    QLineEdit* box = values_.value(model_.RefusedBox());
    if (!box) box = values_[0];
    const int row = model_.RefusedBox();
    if (row > 0 && row != comboRow_) {
      box->setText(Q(model_.rows[static_cast<size_t>(row - 1)].text));
    }
    box->setFocus();
    box->selectAll();
    return;
  }
  accept();
}

}  // namespace kes::gui
