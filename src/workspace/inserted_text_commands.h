#pragma once
// The inserted texts as commands change the workspace. 40053 explains the click and enters mode 2, where a
// click asks for a text (the window's InsertTextDialog) and places it; 40054 forgets the placed texts,
// leaving what is drawn until the bands are drawn again; 40055 (drawn by the window) writes them again.

#include <cstdint>
#include <string_view>

#include "workspace/workspace.h"
#include "workspace/workspace_change.h"

namespace voxtrel {

WorkspaceChange EnterTextInsertion(Workspace& ws);

// A text placed at a click (x, y): false when the text was empty or the table is full; the window then
// tells kInsertTableFull for a full table (an empty text is a cancelled dialog and says nothing).
bool InsertTextAt(Workspace& ws, int x, int y, std::string_view gbk_text, uint8_t size);

WorkspaceChange ClearInsertedTexts(Workspace& ws);

}  // namespace voxtrel
