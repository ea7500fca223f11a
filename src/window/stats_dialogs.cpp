/*
 * Wraps four generated forms as dialogs whose values are read from the widgets on request. The
 * mode dialog maps a unit onto an array of radio buttons and back. The number and name dialogs
 * look at result() first, so their getters give 0 or an empty string unless the dialog was
 * accepted.
 */
#include "window/stats_dialogs.h"

#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>

#include "text/gbk.h"
#include "ui_DIALOG2.h"
#include "ui_DIALOG5.h"
#include "ui_DIALOG6.h"
#include "ui_DIALOG9.h"

namespace voxtrel {

namespace {
constexpr int kFirstUnitControl = 1010;  // 1010 … 1013: one to four syllables
constexpr int kNewGroupControl = 1017;
constexpr int kAddToGroupControl = 1018;
// GBK takes two bytes for a Chinese character, so 7 bytes hold three of them and one single-byte
// character.
constexpr size_t kEntryTextBytes = 7;
constexpr int kMaxGroupNumber = 32767;
}  // namespace

StatisticsModeDialog::StatisticsModeDialog(QWidget* parent, const stats::ToneSettings& current)
    : QDialog(parent), form_(std::make_unique<Ui::DIALOG2>()) {
  form_->setupUi(this);
  QRadioButton* units[] = {form_->c1010, form_->c1011, form_->c1012, form_->c1013};
  // The clamp keeps a unit outside the range from indexing past the buttons: 0 is treated as 1 and
  // checks units[0], 3 checks units[2].
  units[std::clamp<int>(current.unit, 1, stats::kMaxUnit) - 1]->setChecked(true);
  (current.new_group ? form_->c1017 : form_->c1018)->setChecked(true);
}
// Defined here, where the form's type is complete; unique_ptr cannot delete the type that the
// header only forward declares.
StatisticsModeDialog::~StatisticsModeDialog() = default;

stats::ToneSettings StatisticsModeDialog::Chosen() const {
  stats::ToneSettings s;
  const QRadioButton* units[] = {form_->c1010, form_->c1011, form_->c1012, form_->c1013};
  for (int i = 0; i < stats::kMaxUnit; ++i) {
    if (units[i]->isChecked()) s.unit = static_cast<int16_t>(i + 1);
  }
  s.new_group = form_->c1017->isChecked();
  return s;
}

void StatisticsModeDialog::Click(int id) {
  QRadioButton* units[] = {form_->c1010, form_->c1011, form_->c1012, form_->c1013};
  // The offset from 1010 is the array index, so 1012 clicks units[2]; ids that match none of the
  // three tests do nothing.
  if (id >= kFirstUnitControl && id < kFirstUnitControl + stats::kMaxUnit) units[id - kFirstUnitControl]->click();
  if (id == kNewGroupControl) form_->c1017->click();
  if (id == kAddToGroupControl) form_->c1018->click();
}

ConfirmItemDialog::ConfirmItemDialog(QWidget* parent) : QDialog(parent), form_(std::make_unique<Ui::DIALOG5>()) {
  form_->setupUi(this);
}
ConfirmItemDialog::~ConfirmItemDialog() = default;

GroupNumberDialog::GroupNumberDialog(QWidget* parent) : QDialog(parent), form_(std::make_unique<Ui::DIALOG6>()) {
  form_->setupUi(this);
}
GroupNumberDialog::~GroupNumberDialog() = default;

void GroupNumberDialog::Type(const std::string& text) { form_->c1023->setText(QString::fromStdString(text)); }

int GroupNumberDialog::Number() const {
  if (result() != QDialog::Accepted) return 0;
  const std::string text = form_->c1023->text().trimmed().toStdString();
  int v = 0;
  for (char ch : text) {
    // Reading stops at the first character that is not a digit: "12a" gives 12, while "-5" and an
    // empty field give 0.
    if (ch < '0' || ch > '9') break;
    // Capping after each digit keeps the int from overflowing: from 32767 the next step reaches at
    // most 327679 before it is cut back to 32767.
    v = std::min(v * 10 + (ch - '0'), kMaxGroupNumber);
  }
  return v;
}

GroupNameDialog::GroupNameDialog(QWidget* parent) : QDialog(parent), form_(std::make_unique<Ui::DIALOG9>()) {
  form_->setupUi(this);
}
GroupNameDialog::~GroupNameDialog() = default;

void GroupNameDialog::Type(const std::string& utf8) { form_->c1000->setText(QString::fromStdString(utf8)); }

std::string GroupNameDialog::GbkName() const {
  if (result() != QDialog::Accepted) return {};
  // The conversion comes before the cut because the limit counts GBK bytes, not the UTF-8 bytes of
  // the field.
  const std::string gbk = Utf8ToGbk(form_->c1000->text().toStdString()).text;
  return stats::CutGbk(gbk, kEntryTextBytes);
}

std::string GroupNameDialog::Utf8Name() const {
  if (result() != QDialog::Accepted) return {};
  return form_->c1000->text().trimmed().toStdString();
}

}  // namespace voxtrel
