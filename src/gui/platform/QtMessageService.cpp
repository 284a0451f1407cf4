/*
 * Shows a message as a QMessageBox and turns the button pressed back into the program's own
 * answer. Show fills one table of choices from the button set; that table then drives adding the
 * buttons, their captions, the default and the way back from button to answer. DisplayText
 * prepares the title, text and captions for Qt.
 */
#include "platform/QtMessageService.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

namespace kes::gui {

QString DisplayText(const std::string& text) {
  QString s = QString::fromStdString(text);
  // CR LF must go first: "a\r\nb" becomes "a\nb", while replacing lone CRs first would give
  // "a\n\nb", an extra empty line.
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
  QMessageBox box(IconFor(message.icon), title, DisplayText(message.text), QMessageBox::NoButton,
                  QApplication::activeWindow());
  struct Choice {
    QMessageBox::StandardButton standard;
    MsgAnswer answer;
  };
  // Position matters: entry i takes caption key i, and the first entry becomes the default button.
  std::vector<Choice> choices;
  switch (message.buttons) {
    case MsgButtons::Ok:
      choices = {{QMessageBox::Ok, MsgAnswer::Ok}};
      break;
    case MsgButtons::YesNo:
      choices = {{QMessageBox::Yes, MsgAnswer::Yes}, {QMessageBox::No, MsgAnswer::No}};
      break;
    case MsgButtons::SaveDiscardCancel:
      choices = {{QMessageBox::Save, MsgAnswer::Save},
                 {QMessageBox::Discard, MsgAnswer::Discard},
                 {QMessageBox::Cancel, MsgAnswer::Cancel}};
      break;
    case MsgButtons::OpenKeepDiscard:
      // Keep is the box's Cancel, so that Escape and closing the box keep the recovered copy.
      choices = {{QMessageBox::Open, MsgAnswer::Open},
                 {QMessageBox::Cancel, MsgAnswer::Keep},
                 {QMessageBox::Discard, MsgAnswer::Discard}};
      break;
  }
  const std::vector<std::string> captionKeys = ButtonCaptionKeys(message.buttons);
  for (std::size_t i = 0; i < choices.size(); ++i) {
    QPushButton* button = box.addButton(choices[i].standard);
    button->setObjectName(QStringLiteral("MsgButton%1").arg(i));
    // Keep stands in the Cancel place but cancels nothing: it does not wear Cancel's icon.
    if (choices[i].answer == MsgAnswer::Keep) button->setIcon(QIcon());
    // A button without a caption key or a text found for it keeps Qt's own caption.
    if (texts_ && i < captionKeys.size())
      if (auto caption = texts_->Find(captionKeys[i])) button->setText(DisplayText(*caption));
  }
  // front() needs at least one choice, so a new MsgButtons value must get its case above.
  box.setDefaultButton(choices.front().standard);
  if (choices.size() == 1) box.setEscapeButton(choices.front().standard);
  box.exec();
  // With no button clicked this is NoButton, which matches no choice and leads to the fallback
  // below.
  const auto pressed = box.standardButton(box.clickedButton());
  for (const Choice& c : choices)
    if (c.standard == pressed) return c.answer;
  // Closed without a button: the answer that changes nothing.
  switch (message.buttons) {
    case MsgButtons::YesNo:
      return MsgAnswer::No;
    case MsgButtons::SaveDiscardCancel:
      return MsgAnswer::Cancel;
    case MsgButtons::OpenKeepDiscard:
      return MsgAnswer::Keep;
    case MsgButtons::Ok:
      break;
  }
  return MsgAnswer::Ok;
}

}  // namespace kes::gui
