#include "window/script_runner_qt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "window/client_widget.h"
#include "window/main_window.h"
#include "workspace/workspace.h"
#include "platform/dialogs.h"
#include "platform/tool_windows.h"

namespace voxtrel {

namespace {

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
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

std::string JsonFloat(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(v));
  return buf;
}

template <typename T>
std::string JsonList(const std::vector<T>& values) {
  std::string out = "[";
  for (size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
  return out + "]";
}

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
    if (c >= 'a' && c <= 'z') return Qt::Key_A + (c - 'a');
    if (c >= 'A' && c <= 'Z') return Qt::Key_A + (c - 'A');
    if (c >= '0' && c <= '9') return Qt::Key_0 + (c - '0');
  }
  return 0;
}

void Settle() { QCoreApplication::processEvents(QEventLoop::AllEvents, 50); }

}  // namespace

int ScriptRunner::Run(const ScriptParse& script) {
  dialogs_->SetReporter(
      [](const std::string& line, void* self) {
        std::printf("line %d: %s\n", static_cast<ScriptRunner*>(self)->line_, line.c_str());
        std::fflush(stdout);
      },
      this);
  for (const ScriptAction& action : script.actions) {
    line_ = action.line;
    Settle();
    if (!RunAction(action)) return 1;
    if (action.kind == ScriptAction::Kind::kQuit || window_->quit_requested()) return 0;
  }
  Settle();
  if (script.error_line != 0) {
    std::fprintf(stderr, "voxtrel: script line %d: %s\n", script.error_line, script.error.c_str());
    return 2;
  }
  return 0;
}

bool ScriptRunner::RunAction(const ScriptAction& a) {
  using K = ScriptAction::Kind;
  QWidget* client = window_->client();
  switch (a.kind) {
    case K::kScreen:
      window_->Start(a.a, a.b);
      return true;
    case K::kOpen: {
      dialogs_->QueueFileFirst(a.text);
      const CommandOutcome outcome = window_->DispatchCommand(110);
      if (outcome != CommandOutcome::kRun) {
        dialogs_->DropFirstIfFile(a.text);
        std::printf("line %d: command 110 refused: %s\n", a.line,
                    outcome == CommandOutcome::kGrayed ? "grayed" : "not taken in this mode");
      }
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
      QMouseEvent event(type, local, global, button, held, Qt::NoModifier);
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
      bool saved = false;
      if (a.word == "main") {
        saved = window_->surface().save(QString::fromStdString(a.text), "PNG");
      } else if (a.word == "window") {
        saved = window_->grab().save(QString::fromStdString(a.text), "PNG");
      } else if (QWidget* tool = LatestToolWindow()) {
        saved = tool->grab().save(QString::fromStdString(a.text), "PNG");
      } else {
        std::fprintf(stderr, "voxtrel: script line %d: no tool window is open\n", a.line);
        return false;
      }
      if (!saved) std::fprintf(stderr, "voxtrel: script line %d: cannot write %s\n", a.line, a.text.c_str());
      return saved;
    }
    case K::kDump: {
      std::ofstream out(a.text, std::ios::binary);
      out << DumpJson() << "\n";
      if (!out) {
        std::fprintf(stderr, "voxtrel: script line %d: cannot write %s\n", a.line, a.text.c_str());
        return false;
      }
      return true;
    }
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
  j << "\"title\":" << JsonString(window_->windowTitle().toStdString()) << ",";
  j << "\"CurrentFileName\":" << JsonString(ws.CurrentFileName) << ",";
  j << "\"enabled\":" << JsonList(window_->EnabledCommands()) << ",";
  j << "\"ruleEnabled\":" << JsonList(window_->menu_state().EnabledCodes()) << ",";
  j << "\"checked\":" << JsonList(window_->CheckedCommands()) << ",";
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
  if (ws.SampleRate > 0) {
    const int64_t p0 = std::clamp<int64_t>(int64_t{ws.ViewStart} * ws.TimeScale / ws.SampleRate, 0, PitchCurveSize);
    const int64_t p1 = std::clamp<int64_t>((int64_t{ws.ViewStart} + ws.ViewLength) * ws.TimeScale / ws.SampleRate, p0,
                                           PitchCurveSize);
    for (int64_t p = p0; p < p1; ++p) j << (p > p0 ? "," : "") << JsonFloat(ws.PitchCurve[p]);
  }
  j << "]}";
  return j.str();
}

}  // namespace voxtrel
