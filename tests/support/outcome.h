// What one computation ended with, in the form every test compares: the
// fault it raised, or else its value - the ten bytes of an extended real
// (so 0 and -0 differ), or an exact integer. Shared by the engine's unit
// tests, the MPFR oracle, the fuzz targets and the sweep tools.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>

#include "engine/errors.h"
#include "engine/soft_extended.h"

namespace combcalc {

// kConvert is a text that is no integer, not a fault of the unit;
// kIntOverflow an integer step whose exact result leaves its type.
enum class Fault {
  kNone,
  kOverflow,
  kInvalidOp,
  kZeroDivide,
  kStackOverflow,
  kConvert,
  kIntOverflow
};

struct FaultNames {
  Fault fault;
  const char* errorClass;  // the engine's class that raises it
  const char* described;   // for the oracle's reports
};

inline constexpr FaultNames kFaultNames[] = {
    {Fault::kNone, "no error", "no fault"},
    {Fault::kOverflow, "EOverflow", "overflow"},
    {Fault::kInvalidOp, "EInvalidOp", "invalid operation"},
    {Fault::kZeroDivide, "EZeroDivide", "division by zero"},
    {Fault::kStackOverflow, "EStackOverflow", "stack overflow"},
    {Fault::kConvert, "EConvertError", "conversion error"},
    {Fault::kIntOverflow, "EIntOverflow", "integer overflow"},
};

inline const FaultNames& NamesOf(Fault fault) {
  return kFaultNames[static_cast<int>(fault)];
}
inline const char* FaultName(Fault fault) {
  return NamesOf(fault).described;
}

// Fault::kNone for an error of no calculator class.
inline Fault FaultOf(const Exception& error) {
  if (dynamic_cast<const EConvertError*>(&error) != nullptr) return Fault::kConvert;
  if (dynamic_cast<const EOverflow*>(&error) != nullptr) return Fault::kOverflow;
  if (dynamic_cast<const EInvalidOp*>(&error) != nullptr) return Fault::kInvalidOp;
  if (dynamic_cast<const EZeroDivide*>(&error) != nullptr) return Fault::kZeroDivide;
  if (dynamic_cast<const EStackOverflow*>(&error) != nullptr) return Fault::kStackOverflow;
  if (dynamic_cast<const EIntOverflow*>(&error) != nullptr) return Fault::kIntOverflow;
  return Fault::kNone;
}

struct Outcome {
  Fault fault = Fault::kNone;
  std::uint16_t signAndExponent = 0;  // a real value's bits
  std::uint64_t significand = 0;
  std::optional<std::int64_t> exact;  // an exact-integer value, in place of the bits

  constexpr Outcome() = default;
  constexpr Outcome(Fault raised)  // NOLINT(google-explicit-constructor)
      : fault(raised) {}
  constexpr Outcome(Fault raised, std::uint16_t signAndExponentBits, std::uint64_t significandBits)
      : fault(raised), signAndExponent(signAndExponentBits), significand(significandBits) {}

  static Outcome Of(SoftExtended value) {
    return {Fault::kNone, value.SignAndExponent(), value.Significand()};
  }
  static Outcome Exact(std::int64_t value) {
    Outcome outcome;
    outcome.exact = value;
    return outcome;
  }

  friend bool operator==(const Outcome& a, const Outcome& b) {
    if (a.fault != b.fault) return false;
    return a.fault != Fault::kNone ||
           (a.exact == b.exact && a.signAndExponent == b.signAndExponent &&
            a.significand == b.significand);
  }
};

inline void PrintBits(std::ostream& out, std::uint16_t signAndExponent, std::uint64_t significand) {
  const auto flags = out.flags();
  const char fill = out.fill('0');
  out << std::hex << std::uppercase;
  out.width(4);
  out << signAndExponent << ':';
  out.width(16);
  out << significand;
  out.flags(flags);
  out.fill(fill);
}

// EOverflow, an exact integer, or a real as its value and [bits].
inline std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
  if (outcome.fault != Fault::kNone) return out << NamesOf(outcome.fault).errorClass;
  if (outcome.exact) return out << *outcome.exact;
  out << SoftExtended::FromBits(outcome.signAndExponent, outcome.significand) << " [";
  PrintBits(out, outcome.signAndExponent, outcome.significand);
  return out << ']';
}

// The outcome of call(), which returns an extended real or an exact
// integer; an error of no calculator class passes through.
template <typename Call>
Outcome OutcomeOf(Call call) {
  try {
    const auto value = call();
    if constexpr (std::is_integral_v<decltype(value)>) {
      return Outcome::Exact(value);
    } else {
      return Outcome::Of(value);
    }
  } catch (const Exception& error) {
    const Fault fault = FaultOf(error);
    if (fault == Fault::kNone) throw;
    return {fault};
  }
}

}  // namespace combcalc
