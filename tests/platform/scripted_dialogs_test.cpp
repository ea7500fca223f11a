#include <gtest/gtest.h>

#include "platform/dialogs.h"

namespace voxtrel {
namespace {

TEST(ScriptedDialogs, EachDialogTakesTheFirstAnswerThatFitsIt) {
  ScriptedDialogs d;
  d.QueueButton(DialogAnswer::kYes);
  d.QueueFile("/a.wav");
  d.QueueText("12");
  // An OK box does not take the queued Yes; the file dialog skips to the file; the question then gets Yes.
  EXPECT_EQ(d.Message("", "note", MessageIcon::kNone, MessageButtons::kOk, false), DialogAnswer::kOk);
  EXPECT_EQ(d.OpenFile({}), std::optional<std::string>("/a.wav"));
  EXPECT_EQ(d.Message("q", "save?", MessageIcon::kQuestion, MessageButtons::kYesNo, false), DialogAnswer::kYes);
  EXPECT_EQ(d.PromptText({"DIALOG4", "t", "l", "150"}), std::optional<std::string>("12"));
  EXPECT_EQ(d.queued(), 0u);
  // With nothing queued: questions get their negative answer, file dialogs and prompts are cancelled.
  EXPECT_EQ(d.Message("", "save?", MessageIcon::kQuestion, MessageButtons::kYesNo, false), DialogAnswer::kNo);
  EXPECT_EQ(d.Message("", "go?", MessageIcon::kNone, MessageButtons::kOkCancel, false), DialogAnswer::kCancel);
  EXPECT_EQ(d.SaveFile({}), std::nullopt);
  EXPECT_EQ(d.PromptText({"DIALOG4", "t", "l", "150"}), std::nullopt);
  // "ok" confirms a prompt with its initial text; "cancel" cancels a file dialog before a later file.
  d.QueueButton(DialogAnswer::kOk);
  EXPECT_EQ(d.PromptText({"DIALOG4", "t", "l", "150"}), std::optional<std::string>("150"));
  d.QueueButton(DialogAnswer::kCancel);
  d.QueueFile("/b.wav");
  EXPECT_EQ(d.OpenFile({}), std::nullopt);
  EXPECT_EQ(d.OpenFile({}), std::optional<std::string>("/b.wav"));

  ASSERT_EQ(d.messages().size(), 4u);
  EXPECT_EQ(d.messages()[1].caption, "q");
  EXPECT_EQ(d.messages()[1].icon, MessageIcon::kQuestion);
  EXPECT_EQ(d.messages()[1].answer, DialogAnswer::kYes);
}

}  // namespace
}  // namespace voxtrel
