// Error classes. Every failure of the calculator is one of these, raised and
// never returned as a code; the message is what the error box shows (before
// its final period is added).
#pragma once

#include <exception>
#include <string>

namespace combcalc {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A text that is not an integer of the input form.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// Faults reported by the processor or the run time rather than by a routine.
class EExternal : public Exception {
 public:
  using Exception::Exception;
};

class EMathError : public EExternal {
 public:
  using EExternal::EExternal;
};

class EOverflow : public EMathError {
 public:
  EOverflow() : EMathError("Floating point overflow") {}
};

class EZeroDivide : public EMathError {
 public:
  EZeroDivide() : EMathError("Floating point division by zero") {}
};

class EInvalidOp : public EMathError {
 public:
  EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class EStackOverflow : public EExternal {
 public:
  EStackOverflow() : EExternal("Stack overflow") {}
};

// An integer step whose exact result leaves its type: a sum or difference
// of arguments beyond 32 bits, a product beyond 64 bits.
class EIntOverflow : public EExternal {
 public:
  EIntOverflow() : EExternal("Integer overflow") {}
};

}  // namespace combcalc
