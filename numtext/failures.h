// Failure classes of the calculator.
//
// Every fault travels as an exception that carries one message text; only the
// application shell catches it. The hierarchy, nearest base first:
//
//   Exception
//   ├── EConvertError           a text that is not a number
//   ├── ERangeError             a number outside the range a calculation covers
//   ├── EAbort                  the silent kind: the shell shows nothing
//   └── EExternal
//       └── EMathError
//           ├── EInvalidOp      "Invalid floating point operation"
//           ├── EZeroDivide     "Floating point division by zero"
//           └── EOverflow       "Floating point overflow"
//
// ClassName() gives the class name as written above, for reports such as the
// last-resort box and the command-line calculator's JSON ("EZeroDivide").
// Field() names the input a failure came from, by the command line's option
// name ("flow", "efficiency"), once the calculation that caught it on its way
// has said so (SetField); it is empty until then and for failures of no input.
// Segment() and Part() say which segment and part of a plant it belongs to.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace zk {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }
  virtual const char* ClassName() const noexcept { return "Exception"; }
  const std::string& Field() const noexcept { return field_; }
  void SetField(std::string field) { field_ = std::move(field); }
  // Where in a plant of several segments, each of several parts, the input
  // stands (the CT check): 1-based, 0 for an input of the whole calculation.
  int Segment() const noexcept { return segment_; }
  int Part() const noexcept { return part_; }
  void SetPlace(int segment, int part) {
    segment_ = segment;
    part_ = part;
  }

 private:
  std::string message_;
  std::string field_;
  int segment_ = 0;
  int part_ = 0;
};

#define ZK_FAILURE_CLASS(Name, Base)                                  \
  class Name : public Base {                                          \
   public:                                                            \
    using Base::Base;                                                 \
    const char* ClassName() const noexcept override { return #Name; } \
  }

ZK_FAILURE_CLASS(EConvertError, Exception);
// An input outside the range a calculation covers (beyond a table's last row,
// a flow of 0, operating hours outside a day). Its message is Serbian and
// names the input and the range, written with the separator in use:
//   ERangeError("pH vode: izvan opsega tabele (najviše 9,0)")
ZK_FAILURE_CLASS(ERangeError, Exception);
ZK_FAILURE_CLASS(EAbort, Exception);
ZK_FAILURE_CLASS(EExternal, Exception);
ZK_FAILURE_CLASS(EMathError, EExternal);

#undef ZK_FAILURE_CLASS

// The three arithmetic faults carry fixed English messages.
class EInvalidOp : public EMathError {
 public:
  EInvalidOp() : EMathError("Invalid floating point operation") {}
  const char* ClassName() const noexcept override { return "EInvalidOp"; }
};

class EZeroDivide : public EMathError {
 public:
  EZeroDivide() : EMathError("Floating point division by zero") {}
  const char* ClassName() const noexcept override { return "EZeroDivide"; }
};

class EOverflow : public EMathError {
 public:
  EOverflow() : EMathError("Floating point overflow") {}
  const char* ClassName() const noexcept override { return "EOverflow"; }
};

// The conversion failure for `text`, with the text exactly as received:
//   ConvertFailure("abc").Message() == "'abc' is not a valid floating point value"
//   ConvertFailure("").Message()    == "'' is not a valid floating point value"
EConvertError ConvertFailure(std::string_view text);

}  // namespace zk

namespace zk {

// The rule of every failure message shown to a person (the error box, the
// command line, the page): a full stop is appended when the message is not
// empty and its last byte, as an unsigned code, lies above this one, that of
// the full stop.
inline constexpr unsigned char kClosingFullStopAbove = 0x2E;

// The message as the error box shows it, by that rule.
//   WithClosingFullStop("Floating point overflow") == "Floating point overflow."
//   WithClosingFullStop("Done.") == "Done.";  WithClosingFullStop("50 %") == "50 %"
//   WithClosingFullStop("") == ""
std::string WithClosingFullStop(std::string_view message);

}  // namespace zk
