#pragma once
// A device failure as the user sees it: the message box text and its caption.

#include <string>

namespace voxtrel {

struct DeviceMessage {
  std::string text;
  std::string caption;  // empty for most boxes, "Error" for some recorder failures
  friend bool operator==(const DeviceMessage&, const DeviceMessage&) = default;
};

}  // namespace voxtrel
