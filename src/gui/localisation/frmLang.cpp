/*
 * Shows a modal list of languages with their flags and records the identifier of the one
 * confirmed. The constructor fills the list, and each change of selection then runs UpdateOK. The
 * OK button and a double click both end in Accept, which stores the identifier before closing;
 * Cancel leaves it untouched.
 */
#include "localisation/frmLang.h"

#include <QEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>

#include "localisation/LangList.h"

namespace kes::gui {
namespace {

// Items show the language's name and carry its identifier under this role.
constexpr int kIdRole = Qt::UserRole;

}  // namespace

frmLang::frmLang(const std::string& appDir, IMessageService& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      list_(new QListWidget(this)),
      ok_(new QPushButton(this)),
      cancel_(new QPushButton(this)) {
  setObjectName(QStringLiteral("frmLang"));
  setWindowTitle(QStringLiteral(" "));
  setModal(true);
  setFont(QFont(QStringLiteral("Arial"), 8));
  setSizeGripEnabled(true);

  list_->setObjectName(QStringLiteral("lvwLang"));
  list_->setViewMode(QListView::ListMode);
  list_->setIconSize(QSize(32, 20));
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Mouse presses in an item view arrive at its viewport, not at the list itself.
  list_->viewport()->installEventFilter(this);

  ok_->setObjectName(QStringLiteral("BtnOK"));
  cancel_->setObjectName(QStringLiteral("BtnCancel"));
  ok_->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  cancel_->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  for (QPushButton* b : {ok_, cancel_}) {
    b->setAutoDefault(false);
    b->setIconSize(QSize(20, 20));
    b->resize(41, 33);
  }

  // This call is handed flags_, so it must come before the loop that looks flags up.
  const LangList languages = LoadLangList(appDir, messages, &flags_);
  for (const LangListItem& language : languages.Items) {
    auto* item = new QListWidgetItem(QString::fromStdString(language.Name), list_);
    item->setData(kIdRole, QString::fromStdString(language.ID));
    if (flags_.Has(language.ID)) item->setIcon(QIcon(flags_.Flag(language.ID)));
  }

  // Set by hand, as UpdateOK runs only once the selection changes.
  ok_->setEnabled(false);
  connect(list_, &QListWidget::itemSelectionChanged, this, &frmLang::UpdateOK);
  // Accept takes the selected item, not the clicked one, so the two must agree.
  connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    if (item && item->isSelected()) Accept();
  });
  connect(ok_, &QPushButton::clicked, this, &frmLang::Accept);
  connect(cancel_, &QPushButton::clicked, this, &frmLang::reject);

  resize(369, 273);
  LayoutControls();
}

// The first match wins, whatever its case, and selecting it enables OK through UpdateOK. An
// unknown identifier leaves the selection alone.
void frmLang::Preselect(const std::string& id) {
  const QString wanted = QString::fromStdString(id);
  for (int i = 0; i < list_->count(); ++i) {
    QListWidgetItem* item = list_->item(i);
    if (item->data(kIdRole).toString().compare(wanted, Qt::CaseInsensitive) == 0) {
      list_->setCurrentItem(item);
      item->setSelected(true);
      return;
    }
  }
}

void frmLang::UpdateOK() {
  const bool chosen = !list_->selectedItems().isEmpty();
  ok_->setEnabled(chosen);
  // Enter confirms a choice as OK does; with nothing chosen it has nothing to confirm.
  ok_->setDefault(chosen);
}

void frmLang::Accept() {
  const QList<QListWidgetItem*> selected = list_->selectedItems();
  if (selected.isEmpty()) return;
  chosen_ = selected.front()->data(kIdRole).toString().toStdString();
  accept();
}

bool frmLang::eventFilter(QObject* watched, QEvent* event) {
  // A press on an empty area of the list takes the choice away, as a click on an item makes one.
  if (watched == list_->viewport() && event->type() == QEvent::MouseButtonPress) {
    auto* press = static_cast<QMouseEvent*>(event);
    if (!list_->itemAt(press->position().toPoint())) {
      list_->clearSelection();
      // Clearing the selection alone would leave the item current.
      list_->setCurrentItem(nullptr);
    }
  }
  return QDialog::eventFilter(watched, event);
}

void frmLang::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayoutControls();
}

void frmLang::LayoutControls() {
  const int w = width(), h = height();
  // Cancel is placed from OK, so OK moves first. At 369 by 273 with 41 by 33 buttons, OK lands at
  // (320, 232), Cancel at x = 271, and the list is 353 by 216, ending 8 pixels above them.
  ok_->move(w - ok_->width() - 8, h - ok_->height() - 8);
  cancel_->move(ok_->x() - 8 - cancel_->width(), ok_->y());
  list_->setGeometry(8, 8, std::max(w - 16, 0), std::max(h - 24 - ok_->height(), 0));
}

}  // namespace kes::gui
