// SPDX-License-Identifier: MIT
#include "ui/ui_script.h"

#include <gtest/gtest.h>

#include <string>

namespace hd {
namespace {

using Kind = UiScriptCommand::Kind;

TEST(UiScriptParseTest, ReadsEveryCommandWithItsLine) {
  const UiScript script = ParseUiScript(
      "# a comment\n"
      "wait 1.5\n"
      "\n"
      "  click hud:topBar.BtnSetting\n"
      "type dialog:form.#2.input hello world\n"
      "expect dialog TipSlotDialog\n"
      "expect no-dialog\n"
      "expect page hud:BtnFever feverState normal\n"
      "expect text dialog:Coin \"+ 12 \"\n"
      "expect visible dialog:listBox-FF.list.#0.btnRedeem\n"
      "expect hidden hud:\n"
      "shot out/reels.png\n"
      "tree\r\n");
  ASSERT_FALSE(script.error) << *script.error;
  // Thirteen lines less one comment and one blank leave 11 commands. This is an ASSERT because the
  // checks below index up to c[10].
  ASSERT_EQ(script.commands.size(), 11u);
  const auto& c = script.commands;
  EXPECT_EQ(c[0].kind, Kind::Wait);
  EXPECT_DOUBLE_EQ(c[0].seconds, 1.5);
  EXPECT_EQ(c[0].line, 2);
  EXPECT_EQ(c[1].kind, Kind::Click);
  EXPECT_EQ(c[1].line, 4);
  EXPECT_EQ(c[1].root, UiScriptCommand::Root::Hud);
  EXPECT_EQ(c[1].path, "topBar.BtnSetting");
  EXPECT_EQ(c[2].kind, Kind::Type);
  EXPECT_EQ(c[2].root, UiScriptCommand::Root::Dialog);
  EXPECT_EQ(c[2].path, "form.#2.input");
  // The text to type is the rest of the line, inner space included, not just the next word.
  EXPECT_EQ(c[2].arg, "hello world");
  EXPECT_EQ(c[3].arg, "TipSlotDialog");
  EXPECT_EQ(c[4].kind, Kind::ExpectNoDialog);
  EXPECT_EQ(c[5].arg, "feverState");
  EXPECT_EQ(c[5].arg2, "normal");
  EXPECT_EQ(c[6].arg, "+ 12 ") << "quotes keep the outer spaces";
  EXPECT_EQ(c[7].path, "listBox-FF.list.#0.btnRedeem");
  EXPECT_EQ(c[8].kind, Kind::ExpectHidden);
  EXPECT_EQ(c[8].path, "") << "the bare root";
  EXPECT_EQ(c[9].arg, "out/reels.png");
  EXPECT_EQ(c[10].kind, Kind::Tree);
  // This line ends in a carriage return and a newline; the carriage return must be dropped, or it
  // would become part of the command word.
  EXPECT_EQ(c[10].line, 13);
}

// One bad line discards the whole script: in the first case the valid "wait 1" is thrown away as
// well, so a caller cannot run half a script by mistake.
TEST(UiScriptParseTest, ASyntaxErrorNamesItsLineAndKeepsNothing) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The wait cases pin down what counts as a number: the whole word has to be one, so "2s" is
  // refused, and so are negative values and "nan". Child numbers in a path follow the same idea,
  // with "#x" and "#-1" refused. The error quotes the offending text, which is empty when the
  // argument is missing.
  const Case cases[] = {
      {"wait 1\njump hud:x\n", "line 2: unknown command 'jump'"},
      {"wait\n", "line 1: wait needs seconds >= 0, found ''"},
      {"wait -1\n", "line 1: wait needs seconds >= 0, found '-1'"},
      {"wait 2s\n", "line 1: wait needs seconds >= 0, found '2s'"},
      {"wait nan\n", "line 1: wait needs seconds >= 0, found 'nan'"},
      {"wait 1 2\n", "line 1: unexpected '2' after wait S"},
      {"click\n", "line 1: expected a PATH"},
      {"click topBar.BtnSetting\n", "line 1: a PATH starts with hud: or dialog:"},
      {"click hud:a..b\n", "line 1: empty name in PATH"},
      {"click hud:a.\n", "line 1: PATH 'hud:a.' ends with a dot"},
      {"click dialog:list.#x\n", "line 1: '#x' in PATH is not #N"},
      {"click dialog:list.#-1\n", "line 1: '#-1' in PATH is not #N"},
      {"# fine\n\nexpect\n", "line 3: unknown expectation ''"},
      {"expect dialog\n", "line 1: expect dialog needs a NAME"},
      {"expect no-dialog now\n", "line 1: unexpected 'now'"},
      {"expect page hud:BtnFever feverState\n", "line 1: expect page needs PATH CONTROLLER PAGE"},
      {"expect shown hud:x\n", "line 1: unknown expectation 'shown'"},
      {"shot\n", "line 1: shot needs a FILE"},
      {"tree all\n", "line 1: unexpected 'all' after tree"},
  };
  for (const Case& c : cases) {
    const UiScript script = ParseUiScript(c.text);
    // Stops here if there is no error, since the next line dereferences it.
    ASSERT_TRUE(script.error) << c.text;
    // Only the start of the message is compared, so a longer explanation may follow it.
    EXPECT_EQ(script.error->rfind(c.error, 0), 0u) << c.text << " gave " << *script.error;
    EXPECT_TRUE(script.commands.empty()) << c.text;
  }
}

// A file that cannot be read is reported through the same error field as a syntax error, so
// callers have one place to check; the message has to contain the path.
TEST(UiScriptParseTest, AnUnreadableFileIsAnError) {
  const UiScript script = LoadUiScript("/nonexistent/dir/script.txt");
  ASSERT_TRUE(script.error);
  EXPECT_NE(script.error->find("/nonexistent/dir/script.txt"), std::string::npos);
}

}  // namespace
}  // namespace hd
