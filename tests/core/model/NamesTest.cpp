/*
 * Checks how automatic names and their list positions are chosen, and which names are refused when
 * an object is renamed. The fixture passes each refusal to the session, which records a message,
 * so the tests can compare both the verdict and what the user would see. The fake text source puts
 * angle brackets around a key, which shows in the expected messages which text was looked up.
 */
#include "model/Names.h"

#include <gtest/gtest.h>

#include "ModelFixture.h"

namespace kes {
// It has to be in the namespace of AutoName, because GoogleTest finds it by argument-dependent
// lookup when it prints a failed comparison.
inline std::ostream& operator<<(std::ostream& os, const AutoName& n) {
  return os << '(' << n.Name << ", " << n.Position << ')';
}
}  // namespace kes

namespace kes::test {
namespace {

// The checks as the properties dialog runs them: each refusal shown through the session.
class Names : public ModelTest {
 protected:
  // True means that the name was refused and a message was shown; Valid turns this round.
  bool Exists(std::string_view name) {
    return ctx.ShowRefused(NameExists(ctx.Parts(), ctx.Nodes(), name));
  }
  template <class Object>
  bool Forbidden(const Object& object, std::string_view name) {
    return ctx.ShowRefused(ForbiddenNameRefusals(object, name));
  }
  bool Valid(std::string_view name) { return !ctx.ShowRefused(InvalidName(name)); }
};

TEST_F(Names, NextAutoNameScansTheRun) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> parts;
    std::string prefix;
    AutoName expected;
  };
  // The first gap in the numbers wins, and the position counts parts of every class. With R0, R1,
  // R3 and C0 the gap is R2, placed third, before R3. With C0, R0, R1 and DOT0 the run has no gap,
  // so R2 goes fourth, right behind R1. A name without a number, such as Rx, does not end the run.
  const Case cases[] = {
      {{}, "VDC", {"VDC0", 1}},
      {{{"R", "R0"}, {"R", "R1"}, {"R", "R3"}, {"C", "C0"}}, "R", {"R2", 3}},
      {{{"R", "R1"}, {"R", "R2"}}, "R", {"R0", 1}},
      {{{"C", "C0"}, {"R", "R0"}, {"R", "R1"}, {"DOT", "DOT0"}}, "R", {"R2", 4}},
      {{{"C", "C0"}, {"C", "C1"}}, "R", {"R0", 3}},
      {{{"R", "R0"}, {"R", "R1.6"}}, "R", {"R3", 3}},
      {{{"R", "R0"}, {"R", "R1"}, {"R", "Rx"}, {"R", "R2"}}, "R", {"R3", 5}},
  };
  for (const Case& c : cases) {
    // A session per case keeps the parts of one case out of the next.
    Session local;
    for (const auto& [cls, key] : c.parts) local.Parts().AddNew(cls, false, 0, 0, 0, key);
    EXPECT_EQ(NextAutoName(local.Parts(), c.prefix), c.expected) << c.expected.Name;
  }
  EXPECT_EQ(NextAutoName(ctx.Nodes(), "v"), (AutoName{"v0", 1}));
}

TEST_F(Names, NodesAreNamedAndPlacedInTheirRun) {
  auto add = [&] { return ctx.Nodes().Add(std::make_unique<clsNode>()); };
  add();
  add();
  EXPECT_EQ(NodeKeys(), (std::vector<std::string>{"v0", "v1"}));
  ctx.Nodes().Remove("v0");
  // The new node takes the freed name v0 and is inserted before v1; appending it would give v1,
  // v0.
  add();
  EXPECT_EQ(NodeKeys(), (std::vector<std::string>{"v0", "v1"}));
}

TEST_F(Names, AutoNamePosition) {
  AddKeyed({{"R", "R0"}, {"R", "R7"}, {"C", "C0"}});
  clsPart r5;
  r5.Class("R");
  r5.Key = "R5";
  // R5 belongs before R7, which is second.
  EXPECT_EQ(AutoNamePosition(ctx.Parts(), r5), 2);
  r5.Key = "r9";
  // No R has a higher number than 9, so the position is the end of the list, behind C0, and not 3,
  // right behind R7.
  EXPECT_EQ(AutoNamePosition(ctx.Parts(), r5), 4);
}

TEST_F(Names, NameExistsFindsPartsAndNodesInAnyCase) {
  AddKeyed({{"R", "Rload"}});
  ctx.Nodes().Add(std::make_unique<clsNode>());
  // The only node was named v0 automatically, so v1 is free and nothing may be shown.
  EXPECT_FALSE(Exists("v1"));
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_TRUE(Exists("V0"));
  EXPECT_TRUE(Exists("RLOAD"));
  ASSERT_EQ(messages.shown.size(), 2u);
  // The message quotes the name as it was typed, "V0", not the stored "v0".
  EXPECT_EQ(messages.shown[0],
            (Message{"V0: <NameExists_MsgBox_Prompt>", "<RenamingFailed_MsgBox_Title>",
                     MsgIcon::Exclamation, MsgButtons::Ok}));
}

TEST_F(Names, ForbiddenNames) {
  clsPart resistor;
  resistor.Class("R");
  clsNode node;
  struct Case {
    const char* name;
    bool forPart;
    bool forbidden;
    size_t messages;
  };
  // A number behind the object's own prefix is allowed, but not behind that of another kind: R12
  // suits the resistor and v1 the node, while C5 and R3 are refused to them. Names such as VK_x,
  // ib_3, Va_1 and B_ are refused as well, but Rx1 and a plain R are not.
  const Case cases[] = {
      {"R12", true, false, 0}, {"r12", true, false, 0},  {"C5", true, true, 1},
      {"v1", true, true, 1},   {"VK_x", true, true, 1},  {"ib_3", true, true, 1},
      {"Rx1", true, false, 0}, {"R", true, false, 0},    {"DOT3", true, true, 1},
      {"v1", false, false, 0}, {"R3", false, true, 1},   {"Va_1", false, true, 1},
      {"B_", true, true, 1},   {"xyz", false, false, 0},
  };
  for (const Case& c : cases) {
    messages.shown.clear();
    bool result = c.forPart ? Forbidden(resistor, c.name) : Forbidden(node, c.name);
    EXPECT_EQ(result, c.forbidden) << c.name;
    EXPECT_EQ(messages.shown.size(), c.messages) << c.name;
    for (const Message& m : messages.shown) {
      EXPECT_EQ(m,
                (Message{std::string(c.name) + ": <NameForbiddenForObject_MsgBox_Prompt>",
                         "<RenamingFailed_MsgBox_Title>", MsgIcon::Exclamation, MsgButtons::Ok}));
    }
  }
}

TEST_F(Names, ValidNames) {
  struct Case {
    const char* name;
    bool valid;
    const char* key;
    MsgIcon icon;
  };
  // The first character is tested before the rest and has its own text and icon. An accented
  // letter at the start therefore gives the first refusal, while the same letter at the end of a
  // valid start gives the second. An empty name counts as a bad first character.
  const Case cases[] = {
      {"a_b9", true, "", MsgIcon::None},
      {"Z", true, "", MsgIcon::None},
      {"2abc", false, "Name_FirstChar_InValid_MsgBox_Prompt", MsgIcon::Exclamation},
      {"", false, "Name_FirstChar_InValid_MsgBox_Prompt", MsgIcon::Exclamation},
      {"_a", false, "Name_FirstChar_InValid_MsgBox_Prompt", MsgIcon::Exclamation},
      {"\xC3\xA9t\xC3\xA9", false, "Name_FirstChar_InValid_MsgBox_Prompt", MsgIcon::Exclamation},
      {"r-1", false, "Name_InValid_MsgBox_Prompt", MsgIcon::Error},
      {"caf\xC3\xA9", false, "Name_InValid_MsgBox_Prompt", MsgIcon::Error},
      {"a b", false, "Name_InValid_MsgBox_Prompt", MsgIcon::Error},
  };
  for (const Case& c : cases) {
    messages.shown.clear();
    EXPECT_EQ(Valid(c.name), c.valid) << c.name;
    if (c.valid) {
      EXPECT_TRUE(messages.shown.empty()) << c.name;
      continue;
    }
    // This must stop the test when nothing was shown, as the next check reads the first message.
    ASSERT_EQ(messages.shown.size(), 1u) << c.name;
    EXPECT_EQ(messages.shown[0], (Message{"<" + std::string(c.key) + ">",
                                          "<RenamingFailed_MsgBox_Title>", c.icon, MsgButtons::Ok}))
        << c.name;
  }
}

TEST_F(Names, MessagesFallBackToTheKeyWithoutATextSource) {
  ctx.SetTextSource(nullptr);
  Valid("1");
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Name_FirstChar_InValid_MsgBox_Prompt");
}

}  // namespace
}  // namespace kes::test
