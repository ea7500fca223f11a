#include "window/settings_dialog.h"

#include <QAbstractSlider>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <algorithm>
#include <sstream>

#include "audio/recording_level.h"
#include "ui_DIALOG1.h"

namespace voxtrel {
namespace {

// Pairs a button with its rate. The id is also the widget's object name in the form, so 280 is
// found as "c280".
struct RateButton {
  int id;
  int32_t rate;
};
constexpr RateButton kRateButtons[] = {{280, 8000}, {282, 11025}, {283, 16000}, {284, 22050}};
constexpr int kGreyScaleButton = 285;
constexpr int kWaterfallButton = 286;

// Returns 0 when no button offers the rate, which makes the constructor fall back on the
// remembered button.
int ButtonForRate(int32_t rate) {
  for (const RateButton& b : kRateButtons) {
    if (b.rate == rate) return b.id;
  }
  return 0;
}

// Clamps while the value is still an int, so an arrow step beyond either end stops at the limit
// before it is narrowed.
int16_t HeldToRange(int percent) {
  return static_cast<int16_t>(std::clamp(percent, int{kMinStartLevelPercent}, int{kMaxStartLevelPercent}));
}

}  // namespace

SettingsDialog::SettingsDialog(QWidget* parent, const SettingsValues& current, int* remembered_rate_button,
                               ModelChooser choose_model)
    : QDialog(parent), form_(std::make_unique<Ui::DIALOG1>()), remembered_rate_button_(remembered_rate_button),
      working_(current), choose_model_(std::move(choose_model)) {
  form_->setupUi(this);
  working_.start_level_percent = HeldToRange(current.start_level_percent);

  const int rate_button = ButtonForRate(current.sample_rate);
  const int shown = rate_button != 0 ? rate_button : (remembered_rate_button_ ? *remembered_rate_button_ : 0);
  if (remembered_rate_button_) *remembered_rate_button_ = shown;
  if (QRadioButton* b = findChild<QRadioButton*>(QStringLiteral("c%1").arg(shown))) b->setChecked(true);
  (current.spectrogram_style == kGreyScaleStyle ? form_->c285 : form_->c286)->setChecked(true);

  for (const RateButton& b : kRateButtons) {
    QRadioButton* button = findChild<QRadioButton*>(QStringLiteral("c%1").arg(b.id));
    connect(button, &QRadioButton::clicked, this, [this, id = b.id] { ClickRate(id); });
  }
  connect(form_->c285, &QRadioButton::clicked, this, [this] { ClickStyle(kGreyScaleButton); });
  connect(form_->c286, &QRadioButton::clicked, this, [this] { ClickStyle(kWaterfallButton); });

  // The scroll bar only serves its arrows: it stays in the middle of a three-step range so that both
  // arrows always work, and every line step moves the percentage instead.
  form_->c1046->setRange(0, 2);
  form_->c1046->setValue(1);
  connect(form_->c1046, &QAbstractSlider::actionTriggered, this, [this](int action) {
    if (action == QAbstractSlider::SliderSingleStepSub) ArrowUp();
    if (action == QAbstractSlider::SliderSingleStepAdd) ArrowDown();
    form_->c1046->setSliderPosition(1);
  });
  connect(form_->c1000, &QLineEdit::editingFinished, this, [this] { ReadField(); });
  form_->livePitch->setChecked(current.live_trace.live_pitch);
  SetModelVoice(current.live_trace.model_voice);
  connect(form_->livePitch, &QCheckBox::toggled, this, [this](bool on) { working_.live_trace.live_pitch = on; });
  connect(form_->modelVoice, &QCheckBox::toggled, this, [this] { ReadModelControls(); });
  connect(form_->modelFile, &QLineEdit::editingFinished, this, [this] { ReadModelControls(); });
  connect(form_->modelChoose, &QPushButton::clicked, this, [this] {
    if (!choose_model_) return;
    if (std::optional<std::string> path = choose_model_()) SetModelVoice(*path);
  });
  connect(form_->IDOK, &QPushButton::clicked, this, [this] {
    ReadField();
    ReadModelControls();
    accept();
  });
  connect(form_->IDCANCEL, &QPushButton::clicked, this, &QDialog::reject);
  ShowPercent();
}

SettingsDialog::~SettingsDialog() = default;

SettingsValues SettingsDialog::Working() const { return working_; }

std::string SettingsDialog::ShownPercent() const { return form_->c1000->text().toStdString(); }

// An id that is not in the table changes nothing.
void SettingsDialog::ClickRate(int control_id) {
  for (const RateButton& b : kRateButtons) {
    if (b.id != control_id) continue;
    working_.sample_rate = b.rate;
    // Written at once and not on OK, so the choice is remembered even if the dialog is then
    // cancelled.
    if (remembered_rate_button_) *remembered_rate_button_ = b.id;
    // Needed for calls from a script. setChecked does not emit clicked, so this does not call back
    // into ClickRate.
    if (QRadioButton* button = findChild<QRadioButton*>(QStringLiteral("c%1").arg(b.id))) button->setChecked(true);
  }
}

void SettingsDialog::ClickStyle(int control_id) {
  if (control_id == kGreyScaleButton) {
    working_.spectrogram_style = kGreyScaleStyle;
    form_->c285->setChecked(true);
  } else if (control_id == kWaterfallButton) {
    working_.spectrogram_style = kWaterfallStyle;
    form_->c286->setChecked(true);
  }
}

// Reads the field first so that the step starts from what is typed there: with 200 typed over a
// stored 100, it counts from 200.
void SettingsDialog::ArrowUp() {
  ReadField();
  working_.start_level_percent = HeldToRange(StartLevelPercentUp(working_.start_level_percent));
  ShowPercent();
}

void SettingsDialog::ArrowDown() {
  ReadField();
  working_.start_level_percent = HeldToRange(StartLevelPercentDown(working_.start_level_percent));
  ShowPercent();
}

void SettingsDialog::TypePercent(const std::string& text) {
  form_->c1000->setText(QString::fromStdString(text));
  ReadField();
}

void SettingsDialog::SetLivePitch(bool on) {
  form_->livePitch->setChecked(on);
  working_.live_trace.live_pitch = on;
}

void SettingsDialog::SetModelVoice(const std::string& path) {
  form_->modelFile->setText(QString::fromStdString(path));
  form_->modelVoice->setChecked(!path.empty());
  working_.live_trace.model_voice = path;
}

// The model is on with its file named, off without a name or with the box cleared.
void SettingsDialog::ReadModelControls() {
  const std::string path = form_->modelFile->text().trimmed().toStdString();
  working_.live_trace.model_voice = form_->modelVoice->isChecked() ? path : std::string();
}

// A typed number is held to 10 … 1000 and shown as held; text that is no number keeps the last value.
void SettingsDialog::ReadField() {
  if (std::optional<int16_t> typed = ParseStartLevelPercent(form_->c1000->text().toStdString())) {
    working_.start_level_percent = *typed;
  }
  ShowPercent();
}

// setText does not emit editingFinished, so ReadField can call this without triggering itself.
void SettingsDialog::ShowPercent() { form_->c1000->setText(QString::number(working_.start_level_percent)); }

bool SettingsDialog::ApplyScript(std::string_view operations, std::string* error) {
  std::istringstream words{std::string(operations)};
  std::string word;
  while (words >> word) {
    if (word == "ok" || word == "1") return true;
    if (word == "cancel" || word == "2") return false;
    if (word == "up") {
      ArrowUp();
    } else if (word == "down") {
      ArrowDown();
    } else if (word.rfind("1000=", 0) == 0) {
      TypePercent(word.substr(5));
    } else if (word == "280" || word == "282" || word == "283" || word == "284") {
      ClickRate(std::stoi(word));
    } else if (word == "live=on" || word == "live=off") {
      SetLivePitch(word == "live=on");
    } else if (word == "model=off") {
      SetModelVoice("");
    } else if (word.rfind("model=", 0) == 0) {
      SetModelVoice(word.substr(6));
    } else if (word == "285" || word == "286") {
      ClickStyle(std::stoi(word));
    } else {
      if (error) *error = "unknown control operation '" + word + "'";
      return false;
    }
  }
  ReadField();
  return true;
}

}  // namespace voxtrel
