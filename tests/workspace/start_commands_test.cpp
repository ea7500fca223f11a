// The create handler as a function of the workspace: the layout from the screen and the warning below
// 1024 × 720.
#include "workspace/start_commands.h"

#include <gtest/gtest.h>

#include "shipped_menu_table.h"
#include "workspace/command_codes.h"

namespace voxtrel {
namespace {

TEST(StartCommands, LayoutAndWarningFollowTheScreen) {
  const CommandTable table = ShippedTable();
  struct Case {
    int width, height;
    int32_t client_width;
    int16_t client_height;
    bool warned;
  };
  // The third and fourth cases enclose the limit: a height of 720 is still accepted without a
  // message, 700 is not. The client height is no fixed subtraction from the screen: 768 gives 660
  // (108 less), 720 gives 620 (100 less).
  for (const Case& c : {Case{1280, 1024, 1260, 800, false}, Case{1024, 768, 1000, 660, false},
                        Case{1024, 720, 1000, 620, false}, Case{1024, 700, 1000, 600, true}}) {
    // Each case starts from a reset workspace, so no size or mode carries over from the one
    // before.
    ResetWorkspace();
    Workspace& ws = TheWorkspace();
    const WorkspaceChange change = CreateWorkspace(ws, c.width, c.height, table);
    EXPECT_EQ(ws.ClientWidth, c.client_width) << c.width << "x" << c.height;
    EXPECT_EQ(ws.ClientHeight, c.client_height) << c.width << "x" << c.height;
    EXPECT_EQ(change.messages.size(), c.warned ? 1u : 0u) << c.width << "x" << c.height;
    // The state is dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(change.menu_state);
    EXPECT_TRUE(change.menu_state->IsEnabled(kOpenSound));
    EXPECT_FALSE(change.menu_state->IsEnabled(kSaveSound));
    EXPECT_EQ(ws.AnalysisMode, mode::StartScreen);
  }
}

}  // namespace
}  // namespace voxtrel
