#pragma once
// The commands that change only how the recording is shown.
//
//   ToggleHints     40021: HintsOn toggled, its check mark with it; in mode 1 the texts of the bands again
//   CycleCurveKind  40041: the top band's curve goes amplitude → log energy → envelope → amplitude; mode 1

#include "workspace/workspace.h"
#include "workspace/workspace_change.h"

namespace voxtrel {

WorkspaceChange ToggleHints(Workspace& ws);
WorkspaceChange CycleCurveKind(Workspace& ws);

}  // namespace voxtrel
