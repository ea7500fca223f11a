// The inserted-text commands: entering mode 2 explains the click, the table takes 80 texts and no more,
// and clearing forgets them.
#include "workspace/inserted_text_commands.h"

#include <gtest/gtest.h>

#include "labels/label_messages.h"

namespace voxtrel {
namespace {

TEST(InsertedTextCommands, EnteringTellsHowAndSnapshots) {
  ResetWorkspace();
  Workspace& ws = TheWorkspace();
  ws.AnalysisMode = mode::Waveform;
  const WorkspaceChange c = EnterTextInsertion(ws);
  EXPECT_EQ(ws.AnalysisMode, mode::InsertText);
  EXPECT_TRUE(c.snapshot);
  EXPECT_EQ(c.redraw, Redraw::kNone);  // what is on the screen stays under the texts
  ASSERT_EQ(c.messages.size(), 1u);
  EXPECT_EQ(c.messages[0], (Notice{labels::kInsertTitle, labels::kInsertInstruction, false}));
}

TEST(InsertedTextCommands, TheTableHoldsEightyAndClearingEmptiesIt) {
  ResetWorkspace();
  Workspace& ws = TheWorkspace();
  EXPECT_FALSE(InsertTextAt(ws, 10, 40, "", labels::insert_size::kLarge));
  for (int i = 0; i < labels::kInsertedTextSlots; ++i) {
    ASSERT_TRUE(InsertTextAt(ws, i, 40, "ab", labels::insert_size::kSmall)) << i;
  }
  EXPECT_FALSE(InsertTextAt(ws, 5, 40, "ab", labels::insert_size::kSmall));
  ASSERT_EQ(ws.InsertedTexts.size(), static_cast<size_t>(labels::kInsertedTextSlots));
  EXPECT_EQ(ws.InsertedTexts.back().x, labels::kInsertedTextSlots - 1);
  const WorkspaceChange c = ClearInsertedTexts(ws);
  EXPECT_TRUE(ws.InsertedTexts.empty());
  EXPECT_TRUE(c.snapshot);
  EXPECT_EQ(c.redraw, Redraw::kNone);  // the texts on the screen stay until the bands are drawn again
}

}  // namespace
}  // namespace voxtrel
