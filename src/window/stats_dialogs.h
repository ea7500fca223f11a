#pragma once
// The small modal prompts of the tone and duration statistics, from their Designer forms:
//   DIALOG2 "选择统计方式"  unit 1010–1013, way 1017 (new group) / 1018 (add to a group), button 1;
//   DIALOG5 "确认选取标出各段的数据？"  确定 / 取消;
//   DIALOG6 "输入组号"      edit 1023, read as an unsigned number; 取消 gives 0;
//   DIALOG9 "输入统计组名"  edit 1000, at most 7 GBK bytes; Cancel gives the empty name.
// Each works on a copy of the values it shows; only the confirming button yields the new ones.

#include <QDialog>
#include <memory>
#include <string>

#include "stats/stats_session.h"

namespace Ui {
class DIALOG2;
class DIALOG5;
class DIALOG6;
class DIALOG9;
}  // namespace Ui

namespace voxtrel {

class StatisticsModeDialog : public QDialog {
 public:
  StatisticsModeDialog(QWidget* parent, const stats::ToneSettings& current);
  ~StatisticsModeDialog() override;
  // The settings as the buttons stand.
  stats::ToneSettings Chosen() const;
  // A click on control 1010–1013, 1017 or 1018.
  void Click(int control_id);

 private:
  std::unique_ptr<Ui::DIALOG2> form_;
};

class ConfirmItemDialog : public QDialog {
 public:
  explicit ConfirmItemDialog(QWidget* parent);
  ~ConfirmItemDialog() override;

 private:
  std::unique_ptr<Ui::DIALOG5> form_;
};

class GroupNumberDialog : public QDialog {
 public:
  explicit GroupNumberDialog(QWidget* parent);
  ~GroupNumberDialog() override;
  void Type(const std::string& text);
  // GroupNumber: the edit's leading digits as an unsigned number (0 for none), 0 when not confirmed.
  int Number() const;

 private:
  std::unique_ptr<Ui::DIALOG6> form_;
};

class GroupNameDialog : public QDialog {
 public:
  explicit GroupNameDialog(QWidget* parent);
  ~GroupNameDialog() override;
  void Type(const std::string& utf8);
  // EntryText as GBK bytes, at most 7; empty when not confirmed.
  std::string GbkName() const;
  // The name as typed (UTF-8, IPA symbols kept), for callers that store it in their own code; empty when
  // not confirmed.
  std::string Utf8Name() const;

 private:
  std::unique_ptr<Ui::DIALOG9> form_;
};

}  // namespace voxtrel
