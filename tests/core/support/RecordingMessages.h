#pragma once

#include <deque>
#include <vector>

#include "platform/MessageService.h"
#include "platform/TextSource.h"

#include <map>

namespace kes::test {

// Records every message box and answers from a queue (default: the first button).
class RecordingMessages final : public IMessageService {
 public:
  MsgAnswer Show(const Message& message) override {
    shown.push_back(message);
    if (!answers.empty()) {
      MsgAnswer a = answers.front();
      answers.pop_front();
      return a;
    }
    return message.buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
  }

  std::vector<Message> shown;
  std::deque<MsgAnswer> answers;
};

// A text table for tests: every key maps to "<key>" unless set explicitly, so assertions can see
// which key a message used.
class FakeTexts final : public ITextSource {
 public:
  std::optional<std::string> Find(std::string_view key) const override {
    std::string k(key);
    if (auto it = texts.find(k); it != texts.end()) return it->second;
    if (missingIsNone) return std::nullopt;
    return "<" + k + ">";
  }
  std::map<std::string, std::string> texts;
  bool missingIsNone = false;
};

}  // namespace kes::test
