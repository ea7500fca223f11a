#pragma once
// The main window: the menu built from the command table, the drawing area with its surface and backing
// store, the start sequence, the paint handler by mode, and the handlers of the shell and sound-file
// commands. What a command does to the recording is a function of workspace/ that returns a
// WorkspaceChange; the handler asks the command's questions through Dialogs, calls it, and Apply shows the
// change (menu, title, picture, messages, view analysis) in one place.
//
// Drawing: every command draws into the surface (ClientWidth + 20) × ClientHeight through a Canvas and then
// calls SnapshotClient, which copies the surface into BackingStore. A paint request (window shown, exposed,
// or a command asking for a repaint) runs PaintClient, which draws what the mode shows into the surface
// — in the analysis modes it copies BackingStore back and recomputes nothing. The client widget's paint
// event only blits the surface.
//
// Commands: a menu choice, a script line and a test all go through DispatchCommand, which refuses a code
// whose item is grayed. An item is enabled when the enabling rules enable it and the window has a handler
// for it; commands without a handler stay grayed.

#include <QImage>
#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dsp/band_curves.h"
#include "workspace/command_table.h"
#include "workspace/dib_picture.h"
#include "workspace/input_state.h"
#include "workspace/menu_state.h"
#include "workspace/recent_files.h"
#include "workspace/workspace_change.h"
#include "dsp/pitch_extractor.h"

class QAction;
class QMenu;
class QMimeData;
class QWidget;

namespace voxtrel {

class Canvas;
class Dialogs;
class ClientWidget;
class MainWindowAudio;
class MainWindowInput;
struct BandInputs;

struct StartOptions {
  int screen_width = 0;  // the size the program takes as the screen; 0: the primary screen's
  int screen_height = 0;
  std::string data_directory;  // StartDirectory: start picture, help, shipped texts
  // The user's config folder (text/config_directory.h), where the recent files are kept; empty: the list
  // lasts for this run only.
  std::string config_directory;
};

enum class CommandOutcome { kRun, kGrayed, kUnknown, kIgnoredInMode };

enum class MouseAction { kLeftDown, kLeftUp, kRightDown, kLeftDouble, kMove };

class MainWindow : public QMainWindow {
 public:
  MainWindow(const StartOptions& options, Dialogs* dialogs);
  ~MainWindow() override;

  // The start of the program on the screen of `options` (create handler, layout, start screen). Also used
  // to start again on another screen size; the workspace starts afresh.
  void Start(int screen_width, int screen_height);

  CommandOutcome DispatchCommand(CommandCode code);
  // Opens `path` as command 110 would with the path chosen in its dialog.
  void OpenFileAtStart(const std::string& path);
  // Files named with the one opened at the start, or dropped with the one that opens: on top of the recent
  // list, in the order given.
  void PutOnRecentList(const std::vector<std::string>& paths);
  const RecentFiles& recent_files() const { return recent_; }
  // The WAV files of a drop (local files named *.wav, in order); the first opens, the rest go on the list.
  static std::vector<std::string> DroppedSoundFiles(const QMimeData* data);
  // Whether a drop would open now (the state in which command 110 is carried out).
  bool TakesDrop() const;
  // What a drop does, as the open command 110 does with the file chosen in its dialog: refused as 110 is
  // (grayed, or not taken in the mode), else the unsaved-work question first and the open.
  CommandOutcome OpenDroppedFiles(const std::vector<std::string>& paths);
  // Before something replaces the signal: with unsaved work, asks whether to save it (Yes saves, No drops
  // it); false when the action must not go on (Cancel, or the save failed or was cancelled).
  bool SettleUnsavedWork();

  // Input in client coordinates, from the client widget (real or synthesized events).
  void OnMouse(MouseAction action, int x, int y, Qt::KeyboardModifiers modifiers);
  void OnKeyDown(int key, const QString& text);

  // Paint request: draws what the mode shows into the surface and schedules a blit.
  void PaintClient();
  // The view's scroll bar in the strip below the top band (a redrawn top band clears it).
  void DrawScrollBar(Canvas& canvas);
  // Copies the drawing area of the surface into BackingStore.
  void SnapshotClient();
  // The view-analysis sequence after the shown signal changed (workspace/view_analysis.h).
  void AnalyzeView();
  // Shows what a command did: menu, title, picture, messages, then the view analysis when it asks for it.
  void Apply(const WorkspaceChange& change);

  const QImage& surface() const { return surface_; }
  const QImage& backing_store() const { return backing_store_; }
  QImage& mutable_surface() { return surface_; }
  ClientWidget* client() const { return client_; }
  MainWindowAudio& audio() const { return *audio_; }
  const MenuState& menu_state() const { return menu_state_; }
  const CommandTable& command_table() const { return table_; }
  // Effective state: the rules enable the item and a handler exists.
  bool IsCommandEnabled(CommandCode code) const;
  std::vector<CommandCode> EnabledCommands() const;
  // What the menu bar shows: the codes of its enabled items, in ascending order.
  std::vector<CommandCode> MenuBarEnabled() const;
  std::vector<CommandCode> CheckedCommands() const;
  bool HasHandler(CommandCode code) const { return handlers_.count(code) != 0; }
  const std::string& data_directory() const { return data_directory_; }
  const std::string& command_table_error() const { return table_error_; }
  // The window was closed (command 140 or the window manager): the program ends.
  bool quit_requested() const { return quit_requested_; }
  // What the bands are drawn from: the workspace, with the view's pitch tracks in the pitch panel.
  BandInputs CurrentBandInputs() const;
  // The curves the top band computed when it was last drawn.
  const BandCurves& curves() const { return curves_; }
  // Command 270, also the key F1.
  void HelpCommand();
  // What a mouse hand-off of the input reactions does (the click of a mode), at client (x, y).
  void SetHandoffReaction(Handoff what, std::function<void(int x, int y)> reaction);
  // Called after every mouse event, so that a display of the selection can follow it.
  void AddSelectionObserver(std::function<void()> observer);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void LoadCommandTable();
  void BuildMenuBar();
  void RegisterHandlers();
  void SyncMenu();
  void StartScreenPicture();
  void PaintStartScreen();
  // The backing store copied back to the surface with the inserted texts over it.
  void RestoreBackingStore();
  // keep_divisor: draw the detail band with the kept g0 (the keys scale it) instead of deriving it afresh.
  // The top band by erase_mode (kOverview…, views/main_bands.h), then the detail band: with its hint and
  // marks when decorated, at the kept g0 or one derived afresh from the new peak.
  enum class DetailBand { kPlain, kDecorated };
  enum class DetailScale { kFromPeak, kKept };
  void PaintWaveformBands(int erase_mode, DetailBand detail, DetailScale scale = DetailScale::kFromPeak);
  void DrawPicture(DibPicture& picture, int x, int y, int zoom);
  void Message(const std::string& caption, const std::string& text, bool error_icon);

  // Whether `code` would be carried out now (kRun) or why not.
  CommandOutcome Admit(CommandCode code) const;

  // Commands.
  // Asks about unsaved work, then opens `chosen_path` (or the file chosen in the open dialog when null).
  // both_channels: 40110.
  void OpenSoundCommand(const std::string* chosen_path, bool both_channels = false);
  // The recent-file item of `slot`: a file that is gone is told and leaves the list; else it opens as 110.
  void OpenRecentCommand(int slot);
  // A file that was opened or saved under a name goes on top of the recent list.
  void NoteRecentFile(const std::string& path);
  void ReportRecentStore(const FileWriteResult& written);
  void SyncRecentItems();
  void OpenNextCommand();
  // True when the signal was written.
  bool SaveSoundCommand(bool ask, bool save_as_title = false);
  void SaveTwoChannelCommand();
  void RedrawTexts();
  void AboutCommand();
  void ShippedTextCommand(const char* name);

  Dialogs* dialogs_;
  std::unique_ptr<MainWindowInput> input_;
  std::string data_directory_;
  CommandTable table_;
  std::string table_error_;
  MenuState menu_state_;
  std::map<CommandCode, QAction*> actions_;
  QMenu* recent_menu_ = nullptr;
  RecentFiles recent_;
  bool recent_store_failed_ = false;  // told once per run
  std::map<CommandCode, std::function<void()>> handlers_;
  ClientWidget* client_ = nullptr;
  QImage surface_;
  QImage backing_store_;
  DibPicture start_picture_;

  // What the top band computed last.
  BandCurves curves_;
  PitchExtractor pitch_extractor_;
  bool quit_requested_ = false;
  // Recording, playback and the settings dialog.
  std::unique_ptr<MainWindowAudio> audio_;
};

}  // namespace voxtrel
