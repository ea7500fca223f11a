#include "window/script_runner_qt.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QElapsedTimer>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>
#include <QMouseEvent>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sstream>

#include "platform/dialogs.h"
#include "platform/tool_windows.h"
#include "text/atomic_file.h"
#include "window/client_widget.h"
#include "window/main_window.h"
#include "window/spectrum_windows.h"
#include "workspace/command_codes.h"
#include "workspace/workspace.h"

namespace voxtrel {

namespace {

// Length of the well-formed UTF-8 character at s[i], or 0 when the bytes there are not one (GBK bytes of a
// file name, say).
size_t Utf8CharLength(const std::string& s, size_t i) {
  // Plain char may be signed, so without the cast bytes from 0x80 up could compare as negative
  // numbers and miss every range below.
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  size_t n = 0;
  uint32_t low = 0;
  if (c < 0x80) return 1;
  // 0xC0 and 0xC1 could only begin overlong forms of ASCII, and 0x80 to 0xBF are continuation
  // bytes, so they all end in the final else. `low` is the smallest code point that needs this
  // many bytes.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    low = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    low = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    low = 0x10000;
  } else {
    return 0;
  }
  // This must come before the loop, which reads up to s[i + n - 1]; a character cut off at the end
  // of the string counts as malformed.
  if (i + n > s.size()) return 0;
  // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07 for
  // four. For E4 BD A0 the code starts as 4, becomes 0x13D after BD and 0x4F60 after A0.
  uint32_t code = c & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (b(i + k) & 0x3F);
  }
  // The bit pattern alone is not enough: E0 80 80 decodes to 0, an overlong form below 0x800, and
  // ED A0 80 decodes to the surrogate 0xD800. Both are rejected.
  if (code < low || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return n;
}

// A JSON string of valid UTF-8: a byte that does not begin a well-formed character becomes U+FFFD.
std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (size_t i = 0; i < s.size();) {
    const size_t n = Utf8CharLength(s, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      // Only one byte is skipped, so a good character right behind a bad byte is kept: C4 41
      // becomes U+FFFD followed by "A".
      ++i;
      continue;
    }
    if (n > 1) {
      out.append(s, i, n);
      i += n;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(s[i++]);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// JSON has no NaN or infinity: they are written as null.
std::string JsonFloat(float v) {
  if (!std::isfinite(v)) return "null";
  char buf[32];
  // Six significant digits, with an exponent where %g chooses one: 1234567 is written as
  // 1.23457e+06, which is still a JSON number.
  std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(v));
  return buf;
}

// Elements go through std::to_string without quoting or escaping, so this is for integer lists; an
// empty vector gives [].
template <typename T>
std::string JsonList(const std::vector<T>& values) {
  std::string out = "[";
  for (size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
  return out + "]";
}

// Maps a script's key name to a Qt key code, or 0 for a name it does not know, which the caller
// treats as an error. `text` receives what the key types and is filled only for Space and
// one-character names, so a receiver that reads the event's text sees nothing for arrows or
// function keys.
int KeyFor(const std::string& name, QString* text) {
  static const struct {
    const char* name;
    int key;
  } named[] = {{"Left", Qt::Key_Left},     {"Right", Qt::Key_Right}, {"Up", Qt::Key_Up},
               {"Down", Qt::Key_Down},     {"Escape", Qt::Key_Escape}, {"Return", Qt::Key_Return},
               {"Space", Qt::Key_Space},   {"Shift", Qt::Key_Shift}, {"Delete", Qt::Key_Delete}};
  for (const auto& n : named) {
    if (name == n.name) {
      if (n.key == Qt::Key_Space) *text = QStringLiteral(" ");
      return n.key;
    }
  }
  // Two characters at least, so that a lone "F" falls through to the letter case below. "F12"
  // accumulates 1, then 12, and gives Key_F1 + 11; "F13" and "F1x" give 0.
  if (name.size() >= 2 && name[0] == 'F') {
    int number = 0;
    for (size_t i = 1; i < name.size(); ++i) {
      if (name[i] < '0' || name[i] > '9') return 0;
      number = number * 10 + (name[i] - '0');
    }
    if (number >= 1 && number <= 12) return Qt::Key_F1 + number - 1;
    return 0;
  }
  if (name.size() == 1) {
    const char c = name[0];
    *text = QString(QChar(c));
    // Both cases share one key code, as Qt has a single code per letter; the difference between
    // "d" and "D" survives only in `text`.
    if (c >= 'a' && c <= 'z') return Qt::Key_A + (c - 'a');
    if (c >= 'A' && c <= 'Z') return Qt::Key_A + (c - 'A');
    if (c >= '0' && c <= '9') return Qt::Key_0 + (c - '0');
  }
  return 0;
}

// Encoded in memory and written through the atomic writer, so an old picture survives a failed write.
FileWriteResult SavePng(const QImage& image, const std::string& path) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  // An encoding failure carries errno 0, which is how ReportWrite tells it from a failure of the
  // file system.
  if (!image.save(&buffer, "PNG")) return {FileWriteError::kIo, 0};
  return WriteFileAtomically(path, std::string_view(png.constData(), static_cast<size_t>(png.size())));
}

// The file was not written (any older file of that name is kept): the reason, for the script's author.
bool ReportWrite(const FileWriteResult& r, int line, const std::string& path) {
  if (r.ok()) return true;
  // A system error number gives the most exact reason and so wins over the error kind, which is
  // consulted only when errno_value is 0.
  const char* why = r.errno_value ? std::strerror(r.errno_value)
                    : r.error == FileWriteError::kNotRegularFile ? "not a regular file"
                                                                   : "cannot encode";
  std::fprintf(stderr, "voxtrel: script line %d: cannot write %s: %s\n", line, path.c_str(), why);
  return false;
}

// What a tool window shows. A spectrum window that has drawn shows its surface, with what the mouse and
// keys drew on it since (a readout, a cross-hair); grabbing it would paint it afresh from its snapshot,
// which holds neither.
QImage ToolPicture(QWidget* tool) {
  // A spectrum window that has not drawn yet has only a blank surface, so it takes the grab below,
  // which makes it paint for the first time.
  if (auto* spectrum = qobject_cast<SpectrumWindow*>(tool); spectrum && !spectrum->needs_drawing()) {
    return spectrum->surface().copy();
  }
  return tool->grab().toImage();
}

// Runs the events already waiting, such as paints and zero-delay timers left by the previous
// action, and returns when none remain or after about 50 ms.
void Settle() { QCoreApplication::processEvents(QEventLoop::AllEvents, 50); }

}  // namespace

// Drains events before each action so that it meets the finished effects of the one before, and
// once more after the last. A quit action or a window that was asked to quit some other way ends
// the run with 0 and leaves the remaining actions undone.
int ScriptRunner::Run(const ScriptParse& script) {
  // The callback captures nothing and reaches the runner through `self`, so this object must stay
  // alive as long as the dialogs can report.
  dialogs_->SetReporter(
      [](const std::string& line, void* self) {
        std::printf("line %d: %s\n", static_cast<ScriptRunner*>(self)->line_, line.c_str());
        // Flushed per line, because stdout is buffered when it goes to a pipe or file and the
        // report would otherwise lag behind the dialog and the stderr messages.
        std::fflush(stdout);
      },
      this);
  // A script with a line that is not an action runs nothing: half a script (a save included) is worse than
  // none.
  if (script.error_line != 0) {
    std::fprintf(stderr, "voxtrel: script line %d: %s (nothing was run)\n", script.error_line, script.error.c_str());
    return 2;
  }
  for (const ScriptAction& action : script.actions) {
    // Set before Settle, since the reporter reads it: a dialog raised while pending events are
    // drained is printed under the line about to run.
    line_ = action.line;
    Settle();
    if (!RunAction(action)) return 1;
    if (action.kind == ScriptAction::Kind::kQuit || window_->quit_requested()) return 0;
  }
  Settle();
  return 0;
}

bool ScriptRunner::RunAction(const ScriptAction& a) {
  using K = ScriptAction::Kind;
  QWidget* client = window_->client();
  if (a.tool) {
    client = LatestToolWindow();
    if (!client) {
      std::fprintf(stderr, "voxtrel: script line %d: no tool window is open\n", a.line);
      return false;
    }
  }
  switch (a.kind) {
    case K::kScreen:
      window_->Start(a.a, a.b);
      return true;
    case K::kOpen: {
      dialogs_->QueueFileFirst(a.text);
      const CommandOutcome outcome = window_->DispatchCommand(kOpenSound);
      if (outcome != CommandOutcome::kRun) {
        dialogs_->DropFirstIfFile(a.text);
        std::printf("line %d: command 110 refused: %s\n", a.line,
                    outcome == CommandOutcome::kGrayed ? "grayed" : "not taken in this mode");
      }
      return true;
    }
    case K::kDrop: {
      // As a file manager drops a file: the window is asked whether it takes it, then it gets it; the open
      // it starts runs before the next line.
      QMimeData data;
      data.setUrls({QUrl::fromLocalFile(QDir::current().absoluteFilePath(QString::fromStdString(a.text)))});
      const QPoint at = window_->client()->geometry().center();
      QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(window_, &enter);
      if (!enter.isAccepted()) {
        std::printf("line %d: drop refused: %s\n", a.line,
                    MainWindow::DroppedSoundFiles(&data).empty() ? "not a WAV file" : "no open in this state");
        return true;
      }
      QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(window_, &drop);
      Settle();
      return true;
    }
    case K::kCommand: {
      const CommandOutcome outcome = window_->DispatchCommand(static_cast<CommandCode>(a.a));
      if (outcome == CommandOutcome::kGrayed) std::printf("line %d: command %d refused: grayed\n", a.line, a.a);
      if (outcome == CommandOutcome::kUnknown) std::printf("line %d: command %d refused: no such command\n", a.line, a.a);
      if (outcome == CommandOutcome::kIgnoredInMode) {
        std::printf("line %d: command %d refused: not taken in this mode\n", a.line, a.a);
      }
      return true;
    }
    case K::kAnswer: {
      const DialogAnswer answer = a.word == "yes"  ? DialogAnswer::kYes
                                  : a.word == "no" ? DialogAnswer::kNo
                                  : a.word == "ok" ? DialogAnswer::kOk
                                                   : DialogAnswer::kCancel;
      dialogs_->QueueButton(answer);
      return true;
    }
    case K::kAnswerFile:
      dialogs_->QueueFile(a.text);
      return true;
    case K::kAnswerText:
      dialogs_->QueueText(a.text);
      return true;
    case K::kMouse:
    case K::kMouseUp:
    case K::kMove: {
      const QPointF local(a.a, a.b);
      const QPointF global = client->mapToGlobal(local);
      QEvent::Type type = QEvent::MouseMove;
      Qt::MouseButton button = Qt::NoButton;
      if (a.kind == K::kMouse) {
        type = a.word == "double" ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress;
        button = a.word == "right" ? Qt::RightButton : Qt::LeftButton;
      } else if (a.kind == K::kMouseUp) {
        type = QEvent::MouseButtonRelease;
        button = Qt::LeftButton;
      }
      const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
                                        ? Qt::MouseButtons(Qt::NoButton)
                                        : Qt::MouseButtons(button);
      const Qt::KeyboardModifiers modifiers = a.word == "shift-left" ? Qt::ShiftModifier : Qt::NoModifier;
      QMouseEvent event(type, local, global, button, held, modifiers);
      QCoreApplication::sendEvent(client, &event);
      return true;
    }
    case K::kKey: {
      QString text;
      const int key = KeyFor(a.word, &text);
      if (key == 0) {
        std::fprintf(stderr, "voxtrel: script line %d: unknown key '%s'\n", a.line, a.word.c_str());
        return false;
      }
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
      QCoreApplication::sendEvent(client, &press);
      QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
      QCoreApplication::sendEvent(client, &release);
      return true;
    }
    case K::kWait: {
      QElapsedTimer timer;
      timer.start();
      while (timer.elapsed() < a.a) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      return true;
    }
    case K::kWaitMode: {
      QElapsedTimer timer;
      timer.start();
      while (TheWorkspace().AnalysisMode != a.a && timer.elapsed() < a.b) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      }
      return true;
    }
    case K::kSaveImage: {
      if (a.word == "main") return ReportWrite(SavePng(window_->surface(), a.text), a.line, a.text);
      if (a.word == "window") return ReportWrite(SavePng(window_->grab().toImage(), a.text), a.line, a.text);
      if (QWidget* tool = LatestToolWindow()) return ReportWrite(SavePng(ToolPicture(tool), a.text), a.line, a.text);
      std::fprintf(stderr, "voxtrel: script line %d: no tool window is open\n", a.line);
      return false;
    }
    case K::kDump:
      return ReportWrite(WriteFileAtomically(a.text, DumpJson() + "\n"), a.line, a.text);
    case K::kQuit:
      window_->close();
      return true;
  }
  return true;
}

std::string ScriptRunner::DumpJson() const {
  const Workspace& ws = TheWorkspace();
  std::ostringstream j;
  j << "{";
  const std::pair<const char*, double> scalars[] = {
      {"SampleCount", ws.SampleCount},   {"SampleRate", ws.SampleRate},     {"ViewStart", ws.ViewStart},
      {"ViewLength", ws.ViewLength},     {"SelStart", ws.SelStart},         {"SelEnd", ws.SelEnd},
      {"LeftMark", ws.LeftMark},         {"RightMark", ws.RightMark},       {"RangeStart", ws.RangeStart},
      {"RangeEnd", ws.RangeEnd},         {"AnalysisMode", ws.AnalysisMode}, {"ClientWidth", ws.ClientWidth},
      {"ClientHeight", ws.ClientHeight}, {"MiddleHeight", ws.MiddleHeight}, {"DetailTop", ws.DetailTop},
      {"DetailStep", ws.DetailStep},     {"AmplitudePeak", ws.AmplitudePeak}, {"CurveKind", ws.CurveKind},
      {"HintsOn", ws.HintsOn},           {"RecThreshold", ws.RecThreshold}, {"PitchLoaded", ws.PitchLoaded},
      {"TwoChannelLoaded", ws.TwoChannelLoaded}, {"ScreenWidth", ws.ScreenWidth},
      {"ScreenHeight", ws.ScreenHeight}, {"DetailBaseline", ws.DetailBaseline}, {"TimeScale", ws.TimeScale},
  };
  for (const auto& [name, value] : scalars) j << JsonString(name) << ":" << static_cast<long long>(value) << ",";
  j << "\"RecGain\":" << JsonFloat(ws.RecGain) << ",";
  // The vowel chart's points as the chart holds them: pixel positions and formants.
  j << "\"PointCount\":" << ws.Vowels.points.size() << ",\"ReferenceF0\":" << ws.Vowels.reference_f0 << ",";
  j << "\"VowelCoordinates\":" << static_cast<int>(ws.Vowels.coordinates) << ",";
  const std::pair<const char*, int (*)(const vowel::ChartPoint&)> point_fields[] = {
      {"VowelX", [](const vowel::ChartPoint& p) { return int{p.x}; }},
      {"VowelY", [](const vowel::ChartPoint& p) { return int{p.y}; }},
      {"VowelF1", [](const vowel::ChartPoint& p) { return static_cast<int>(p.f1); }},
      {"VowelF2", [](const vowel::ChartPoint& p) { return static_cast<int>(p.f2); }},
      {"VowelF3", [](const vowel::ChartPoint& p) { return static_cast<int>(p.f3); }},
  };
  for (const auto& [name, field] : point_fields) {
    j << JsonString(name) << ":[";
    for (size_t i = 0; i < ws.Vowels.points.size(); ++i) j << (i ? "," : "") << field(ws.Vowels.points[i]);
    j << "],";
  }
  j << "\"title\":" << JsonString(window_->windowTitle().toStdString()) << ",";
  j << "\"CurrentFileName\":" << JsonString(ws.CurrentFileName) << ",";
  // What the menu bar shows, read from its items; the rules' own view is "ruleEnabled".
  j << "\"enabled\":" << JsonList(window_->MenuBarEnabled()) << ",";
  j << "\"ruleEnabled\":" << JsonList(window_->menu_state().EnabledCodes()) << ",";
  j << "\"checked\":" << JsonList(window_->CheckedCommands()) << ",";
  // Every item the menu bar shows, as it shows it: its menu (and submenu), text, code and state.
  j << "\"menu\":[";
  bool first_item = true;
  const std::function<void(QMenu*, const std::string&, const std::string&)> walk =
      [&](QMenu* menu, const std::string& top, const std::string& sub) {
        for (QAction* action : menu->actions()) {
          if (action->isSeparator() || !action->isVisible()) continue;
          if (QMenu* inner = action->menu()) {
            walk(inner, top, action->text().toStdString());
            continue;
          }
          j << (first_item ? "" : ",") << "{\"menu\":" << JsonString(top) << ",\"submenu\":" << JsonString(sub)
            << ",\"text\":" << JsonString(action->text().toStdString()) << ",\"code\":" << action->data().toInt()
            << ",\"enabled\":" << (action->isEnabled() && menu->menuAction()->isEnabled() ? "true" : "false") << "}";
          first_item = false;
        }
      };
  for (QAction* top : window_->menuBar()->actions()) {
    if (QMenu* menu = top->menu()) walk(menu, top->text().toStdString(), "");
  }
  j << "],";
  j << "\"messages\":[";
  const auto& messages = dialogs_->messages();
  for (size_t i = 0; i < messages.size(); ++i) {
    const MessageRecord& m = messages[i];
    j << (i ? "," : "") << "{\"caption\":" << JsonString(m.caption) << ",\"text\":" << JsonString(m.text)
      << ",\"icon\":" << JsonString(IconName(m.icon)) << ",\"answer\":" << JsonString(AnswerName(m.answer)) << "}";
  }
  j << "],\"dialogs\":[";
  const auto& dialogs = dialogs_->dialogs();
  for (size_t i = 0; i < dialogs.size(); ++i) j << (i ? "," : "") << JsonString(dialogs[i]);
  j << "],";
  QWidget* tool = LatestToolWindow();
  j << "\"toolWindow\":" << JsonString(tool ? tool->windowTitle().toStdString() : std::string()) << ",";
  j << "\"PitchCurve\":[";
  const SignalView view = ViewOf(ws);
  const int32_t p0 = std::clamp(view.FirstColumn(), 0, PitchCurveSize);
  const int32_t p1 = std::clamp(view.EndColumn(), p0, PitchCurveSize);
  for (int32_t p = p0; p < p1; ++p) j << (p > p0 ? "," : "") << JsonFloat(ws.PitchCurve[p]);
  // The live trace from column 0 of the take: after a take, value c belongs to PitchCurve[c].
  j << "],\"LivePitch\":[";
  for (size_t c = 0; c < ws.LivePitch.size(); ++c) j << (c ? "," : "") << JsonFloat(ws.LivePitch[c]);
  j << "]}";
  return j.str();
}

}  // namespace voxtrel
