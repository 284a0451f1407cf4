#include "platform/QtMessageService.h"

#include <QApplication>
#include <QMessageBox>

namespace kes::gui {

QString DisplayText(const std::string& text) {
  QString s = QString::fromStdString(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

namespace {

QMessageBox::Icon IconFor(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Information:
      return QMessageBox::Information;
    case MsgIcon::Exclamation:
      return QMessageBox::Warning;
    case MsgIcon::Question:
      return QMessageBox::Question;
    case MsgIcon::Error:
      return QMessageBox::Critical;
    case MsgIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

MsgAnswer QtMessageService::Show(const Message& message) {
  QString title = DisplayText(message.title);
  if (title.isEmpty()) title = QApplication::applicationName();
  const bool yesNo = message.buttons == MsgButtons::YesNo;
  QMessageBox box(IconFor(message.icon), title, DisplayText(message.text),
                  yesNo ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setDefaultButton(yesNo ? QMessageBox::Yes : QMessageBox::Ok);
  const int pressed = box.exec();
  if (!yesNo) return MsgAnswer::Ok;
  return pressed == QMessageBox::Yes ? MsgAnswer::Yes : MsgAnswer::No;
}

}  // namespace kes::gui
