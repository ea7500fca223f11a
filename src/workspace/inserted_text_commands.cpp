/*
 * Enters the text insertion mode, places texts in the workspace's table and empties that table;
 * placing reports only success or failure, while the other two return a change that asks for a
 * snapshot.
 */
#include "workspace/inserted_text_commands.h"

#include "labels/label_messages.h"

namespace voxtrel {

WorkspaceChange EnterTextInsertion(Workspace& ws) {
  ws.AnalysisMode = mode::InsertText;
  WorkspaceChange change = Told(labels::kInsertTitle, labels::kInsertInstruction, false);
  change.snapshot = true;
  return change;
}

bool InsertTextAt(Workspace& ws, int x, int y, std::string_view gbk_text, uint8_t size) {
  return labels::PlaceInsertedText(ws.InsertedTexts, x, y, gbk_text, size);
}

WorkspaceChange ClearInsertedTexts(Workspace& ws) {
  ws.InsertedTexts.clear();
  WorkspaceChange change;
  change.snapshot = true;
  return change;
}

}  // namespace voxtrel
