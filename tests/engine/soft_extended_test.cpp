// SoftExtended step by step: crafted cases whose results are fixed in the
// table (and, on x86, checked against the x87 unit as well), random sweeps
// against the unit, the conversions and the free functions.
#include "engine/soft_extended.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/errors.h"
#include "engine/numeric_types.h"
#include "engine/soft_extended_formats.h"
#include "tests/engine/soft_extended_check.h"

namespace combcalc {
namespace {

using soft_check::Fault;
using soft_check::InSoftware;
using soft_check::OperandSource;
using soft_check::Outcome;
using soft_check::Step;

// Builds an operand from its raw fields: the sign in bit 15, a 15-bit exponent biased by 16383,
// and a significand whose top bit is the explicit integer bit. X(0x4000, 0xA000000000000000) is
// 1.25 * 2^1 = 2.5. Encodings that arithmetic could not produce, such as unnormals, can be written
// this way too.
constexpr SoftExtended X(std::uint16_t signAndExponent, std::uint64_t significand) {
  return SoftExtended::FromBits(signAndExponent, significand);
}
// An expected result without a fault. It is compared field by field rather than by value, so a
// zero of the wrong sign or a NaN with another payload fails the case.
constexpr Outcome R(std::uint16_t signAndExponent, std::uint64_t significand) {
  return {Fault::kNone, signAndExponent, significand};
}
constexpr Outcome kInvalid{Fault::kInvalidOp};
constexpr Outcome kZeroDivide{Fault::kZeroDivide};
constexpr Outcome kOverflow{Fault::kOverflow};

// Writes a value as sign and exponent, a colon and the significand, for example
// "3FFF:8000000000000000" for 1. Tests compare these strings where operator== is too weak: it
// calls +0 and -0 equal, and a NaN unequal to itself.
std::string Hex(SoftExtended x) {
  std::ostringstream out;
  soft_check::PrintBits(out, x.SignAndExponent(), x.Significand());
  return out.str();
}

// ---------------------------------------------------------------------------
// The four steps on crafted operands.

struct StepCase {
  // Also becomes the GoogleTest parameter name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  Step step;
  SoftExtended a;
  SoftExtended b;
  Outcome expected;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to describe the
// parameter, so a failing case shows both operands in hex.
void PrintTo(const StepCase& c, std::ostream* out) {
  *out << c.name << " (" << Hex(c.a) << ", " << Hex(c.b) << ")";
}

// Ties on either side, near-halfway results, the denormal boundary, the
// overflow edge, the invalid and zero-divide operand pairs, signed zeros,
// NaN choice and unsupported encodings. The expected outcomes are the x87
// unit's.
const StepCase kStepCases[] = {
    {"AddTieStaysOnEvenSignificand", Step::kAdd, X(0x3FFF, 0x8000000000000000),
     X(0x3FBF, 0x8000000000000000), R(0x3FFF, 0x8000000000000000)},
    {"AddTieRoundsUpToEvenSignificand", Step::kAdd, X(0x3FFF, 0x8000000000000001),
     X(0x3FBF, 0x8000000000000000), R(0x3FFF, 0x8000000000000002)},
    {"AddJustAboveHalfRoundsUp", Step::kAdd, X(0x3FFF, 0x8000000000000000),
     X(0x3FBF, 0x8000000000000001), R(0x3FFF, 0x8000000000000001)},
    {"AddJustBelowHalfRoundsDown", Step::kAdd, X(0x3FFF, 0x8000000000000000),
     X(0x3FBE, 0xFFFFFFFFFFFFFFFF), R(0x3FFF, 0x8000000000000000)},
    {"AddTinyAddendOnlySetsSticky", Step::kAdd, X(0x3FFF, 0x8000000000000001),
     X(0x0001, 0x8000000000000000), R(0x3FFF, 0x8000000000000001)},
    {"AddRoundsUpIntoNextBinade", Step::kAdd, X(0x3FFF, 0xFFFFFFFFFFFFFFFF),
     X(0x3FBF, 0x8000000000000000), R(0x4000, 0x8000000000000000)},
    {"AddCarryOutIsExact", Step::kAdd, X(0x3FFF, 0xFFFFFFFFFFFFFFFF), X(0x3FFF, 0xFFFFFFFFFFFFFFFF),
     R(0x4000, 0xFFFFFFFFFFFFFFFF)},
    {"AddCarryOutTieToEven", Step::kAdd, X(0x3FFF, 0x8000000000000001),
     X(0x3FFF, 0x8000000000000000), R(0x4000, 0x8000000000000000)},
    {"AddFastPathTieRoundsUpToEven", Step::kAdd, X(0x3FFF, 0x8000000000000000),
     X(0x3FC0, 0xC000000000000000), R(0x3FFF, 0x8000000000000002)},
    {"AddFastPathTieStaysOnEven", Step::kAdd, X(0x3FFF, 0x8000000000000001),
     X(0x3FC0, 0xC000000000000000), R(0x3FFF, 0x8000000000000002)},
    {"SubtractTieJustBelowPowerOfTwo", Step::kSubtract, X(0x3FFF, 0x8000000000000000),
     X(0x3FBE, 0x8000000000000000), R(0x3FFF, 0x8000000000000000)},
    {"SubtractJustAboveHalfBelowPowerOfTwo", Step::kSubtract, X(0x3FFF, 0x8000000000000000),
     X(0x3FBE, 0x8000000000000001), R(0x3FFE, 0xFFFFFFFFFFFFFFFF)},
    {"SubtractFastPathTieRoundsToEven", Step::kSubtract, X(0x3FFF, 0x8000000000000003),
     X(0x3FFD, 0x8000000000000001), R(0x3FFE, 0xC000000000000006)},
    {"SubtractCancellationIsExact", Step::kSubtract, X(0x3FFF, 0x8000000000000001),
     X(0x3FFF, 0x8000000000000000), R(0x3FC0, 0x8000000000000000)},
    {"SubtractSelfIsPositiveZero", Step::kSubtract, X(0x3FFF, 0xC000000000000000),
     X(0x3FFF, 0xC000000000000000), R(0x0000, 0x0000000000000000)},
    {"SubtractNegativeSelfIsPositiveZero", Step::kSubtract, X(0xBFFF, 0xC000000000000000),
     X(0xBFFF, 0xC000000000000000), R(0x0000, 0x0000000000000000)},
    {"AddOppositesIsPositiveZero", Step::kAdd, X(0xBFFF, 0xC000000000000000),
     X(0x3FFF, 0xC000000000000000), R(0x0000, 0x0000000000000000)},
    {"AddNegativeZeros", Step::kAdd, X(0x8000, 0x0000000000000000), X(0x8000, 0x0000000000000000),
     R(0x8000, 0x0000000000000000)},
    {"AddZerosOfOppositeSign", Step::kAdd, X(0x0000, 0x0000000000000000),
     X(0x8000, 0x0000000000000000), R(0x0000, 0x0000000000000000)},
    {"SubtractPositiveZeroFromNegativeZero", Step::kSubtract, X(0x8000, 0x0000000000000000),
     X(0x0000, 0x0000000000000000), R(0x8000, 0x0000000000000000)},
    {"SubtractPositiveZeros", Step::kSubtract, X(0x0000, 0x0000000000000000),
     X(0x0000, 0x0000000000000000), R(0x0000, 0x0000000000000000)},
    {"AddZeroKeepsDenormal", Step::kAdd, X(0x0000, 0x0000000000000000),
     X(0x0000, 0x0000000000000001), R(0x0000, 0x0000000000000001)},
    {"AddDenormalsReachSmallestNormal", Step::kAdd, X(0x0000, 0x7FFFFFFFFFFFFFFF),
     X(0x0000, 0x0000000000000001), R(0x0001, 0x8000000000000000)},
    {"SubtractFromSmallestNormalGivesLargestDenormal", Step::kSubtract,
     X(0x0001, 0x8000000000000000), X(0x0000, 0x0000000000000001), R(0x0000, 0x7FFFFFFFFFFFFFFF)},
    {"SubtractNormalsToDenormalIsExact", Step::kSubtract, X(0x0002, 0x8000000000000001),
     X(0x0002, 0x8000000000000000), R(0x0000, 0x0000000000000002)},
    {"AddHalfUlpToLargestFiniteOverflows", Step::kAdd, X(0x7FFE, 0xFFFFFFFFFFFFFFFF),
     X(0x7FBE, 0x8000000000000000), kOverflow},
    {"AddBelowHalfUlpToLargestFiniteStays", Step::kAdd, X(0x7FFE, 0xFFFFFFFFFFFFFFFF),
     X(0x7FBD, 0xFFFFFFFFFFFFFFFF), R(0x7FFE, 0xFFFFFFFFFFFFFFFF)},
    {"AddLargestFiniteTwiceOverflows", Step::kAdd, X(0x7FFE, 0xFFFFFFFFFFFFFFFF),
     X(0x7FFE, 0xFFFFFFFFFFFFFFFF), kOverflow},
    {"SubtractNegativeOverflow", Step::kSubtract, X(0xFFFE, 0xFFFFFFFFFFFFFFFF),
     X(0x7FFE, 0xFFFFFFFFFFFFFFFF), kOverflow},
    {"SubtractInfinityFromInfinityIsInvalid", Step::kSubtract, X(0x7FFF, 0x8000000000000000),
     X(0x7FFF, 0x8000000000000000), kInvalid},
    {"AddInfinitiesOfOppositeSignIsInvalid", Step::kAdd, X(0x7FFF, 0x8000000000000000),
     X(0xFFFF, 0x8000000000000000), kInvalid},
    {"AddInfinities", Step::kAdd, X(0x7FFF, 0x8000000000000000), X(0x7FFF, 0x8000000000000000),
     R(0x7FFF, 0x8000000000000000)},
    {"SubtractNegativeInfinityFromInfinity", Step::kSubtract, X(0x7FFF, 0x8000000000000000),
     X(0xFFFF, 0x8000000000000000), R(0x7FFF, 0x8000000000000000)},
    {"AddFiniteToInfinity", Step::kAdd, X(0x3FFF, 0x8000000000000000),
     X(0xFFFF, 0x8000000000000000), R(0xFFFF, 0x8000000000000000)},
    {"SubtractInfinityFromFinite", Step::kSubtract, X(0x3FFF, 0x8000000000000000),
     X(0x7FFF, 0x8000000000000000), R(0xFFFF, 0x8000000000000000)},
    {"AddQuietNaNToNumber", Step::kAdd, X(0x7FFF, 0xC000000000000001),
     X(0x3FFF, 0x8000000000000000), R(0x7FFF, 0xC000000000000001)},
    {"SubtractNegativeQuietNaNKeepsItsSign", Step::kSubtract, X(0x3FFF, 0x8000000000000000),
     X(0xFFFF, 0xC000000000000005), R(0xFFFF, 0xC000000000000005)},
    {"AddLargerNaNSignificandWins", Step::kAdd, X(0x7FFF, 0xC000000000000001),
     X(0xFFFF, 0xC000000000000002), R(0xFFFF, 0xC000000000000002)},
    {"AddLargerNaNSignificandWinsEitherOrder", Step::kAdd, X(0xFFFF, 0xC000000000000002),
     X(0x7FFF, 0xC000000000000001), R(0xFFFF, 0xC000000000000002)},
    {"AddEqualNaNSignificandsPositiveWins", Step::kAdd, X(0xFFFF, 0xC000000000000007),
     X(0x7FFF, 0xC000000000000007), R(0x7FFF, 0xC000000000000007)},
    {"AddEqualNaNSignificandsPositiveWinsEitherOrder", Step::kAdd, X(0x7FFF, 0xC000000000000007),
     X(0xFFFF, 0xC000000000000007), R(0x7FFF, 0xC000000000000007)},
    {"SubtractEqualNaNSignificandsPositiveWins", Step::kSubtract, X(0xFFFF, 0xC000000000000007),
     X(0x7FFF, 0xC000000000000007), R(0x7FFF, 0xC000000000000007)},
    {"AddQuietNaNToInfinity", Step::kAdd, X(0xFFFF, 0x8000000000000000),
     X(0x7FFF, 0xC000000000000000), R(0x7FFF, 0xC000000000000000)},
    {"AddSignallingNaNIsInvalid", Step::kAdd, X(0x7FFF, 0xA000000000000000),
     X(0x3FFF, 0x8000000000000000), kInvalid},
    {"AddToSignallingNaNIsInvalid", Step::kAdd, X(0x3FFF, 0x8000000000000000),
     X(0xFFFF, 0x8000000000000001), kInvalid},
    {"AddSignallingAndQuietNaNIsInvalid", Step::kAdd, X(0x7FFF, 0xC000000000000000),
     X(0x7FFF, 0xA000000000000000), kInvalid},
    {"AddUnnormalIsInvalid", Step::kAdd, X(0x3FFF, 0x4000000000000000),
     X(0x3FFF, 0x8000000000000000), kInvalid},
    {"AddPseudoZeroIsInvalid", Step::kAdd, X(0x3FFF, 0x0000000000000000),
     X(0x0000, 0x0000000000000000), kInvalid},
    {"AddPseudoInfinityIsInvalid", Step::kAdd, X(0x7FFF, 0x0000000000000000),
     X(0x3FFF, 0x8000000000000000), kInvalid},
    {"AddPseudoNaNIsInvalid", Step::kAdd, X(0x7FFF, 0x4000000000000001),
     X(0x3FFF, 0x8000000000000000), kInvalid},
    {"AddUnnormalToQuietNaNIsInvalid", Step::kAdd, X(0x7FFF, 0xC000000000000000),
     X(0x0001, 0x0000000000000001), kInvalid},
    {"AddZeroToPseudoDenormalNormalizesIt", Step::kAdd, X(0x0000, 0x8000000000000001),
     X(0x0000, 0x0000000000000000), R(0x0001, 0x8000000000000001)},
    {"AddDenormalToPseudoDenormal", Step::kAdd, X(0x0000, 0x8000000000000000),
     X(0x0000, 0x0000000000000001), R(0x0001, 0x8000000000000001)},
    {"SubtractZeroFromNegativePseudoDenormal", Step::kSubtract, X(0x8000, 0xC000000000000000),
     X(0x8000, 0x0000000000000000), R(0x8001, 0xC000000000000000)},
    {"MultiplyTieRoundsUpToEven", Step::kMultiply, X(0x3FFF, 0x8000000000000001),
     X(0x3FFF, 0xC000000000000000), R(0x3FFF, 0xC000000000000002)},
    {"MultiplyTieStaysOnEven", Step::kMultiply, X(0x3FFF, 0x8000000000000003),
     X(0x3FFF, 0xC000000000000000), R(0x3FFF, 0xC000000000000004)},
    {"MultiplyTopBitTieRoundsUpToEven", Step::kMultiply, X(0x3FFF, 0xAFC8AF9CFBAC6F00),
     X(0x3FFF, 0xBA80000000000000), R(0x4000, 0x800FB3EFDD591EDE)},
    {"MultiplyTopBitTieStaysOnEven", Step::kMultiply, X(0x3FFF, 0xAFC8AF9CFBAC6F00),
     X(0x3FFF, 0xBB80000000000000), R(0x4000, 0x80BF7C9F7A54CB4C)},
    {"MultiplyRoundsUpAcrossPowerOfTwo", Step::kMultiply, X(0x3FFF, 0xFFFFFFFFFFFFFFFF),
     X(0x3FFF, 0x8000000000000001), R(0x4000, 0x8000000000000000)},
    {"MultiplyFarBelowHalfRoundsDown", Step::kMultiply, X(0x3FFF, 0xFFFFFFFFFFFFFFFF),
     X(0x3FFF, 0xFFFFFFFFFFFFFFFF), R(0x4000, 0xFFFFFFFFFFFFFFFE)},
    {"MultiplyIntegersExactly", Step::kMultiply, X(0x4000, 0xC000000000000000),
     X(0x4001, 0xA000000000000000), R(0x4002, 0xF000000000000000)},
    {"MultiplyUnderflowsExactlyToDenormal", Step::kMultiply, X(0x0001, 0x8000000000000000),
     X(0x3FFE, 0x8000000000000000), R(0x0000, 0x4000000000000000)},
    {"MultiplyRoundsUpToSmallestNormal", Step::kMultiply, X(0x0001, 0x8000000000000000),
     X(0x3FFE, 0xFFFFFFFFFFFFFFFF), R(0x0001, 0x8000000000000000)},
    {"MultiplyJustBelowSmallestNormalIsExactDenormal", Step::kMultiply,
     X(0x0001, 0x8000000000000000), X(0x3FFE, 0xFFFFFFFFFFFFFFFE), R(0x0000, 0x7FFFFFFFFFFFFFFF)},
    {"MultiplyDenormalTieStaysOnEven", Step::kMultiply, X(0x0001, 0xA000000000000000),
     X(0x3FC1, 0x8000000000000000), R(0x0000, 0x0000000000000002)},
    {"MultiplyDenormalTieRoundsUpToEven", Step::kMultiply, X(0x0001, 0xE000000000000000),
     X(0x3FC1, 0x8000000000000000), R(0x0000, 0x0000000000000004)},
    {"MultiplyHalfSmallestDenormalRoundsToZero", Step::kMultiply, X(0x0000, 0x0000000000000001),
     X(0x3FFE, 0x8000000000000000), R(0x0000, 0x0000000000000000)},
    {"MultiplyJustAboveHalfSmallestDenormal", Step::kMultiply, X(0x0040, 0x8000000000000001),
     X(0x3F7F, 0xFFFFFFFFFFFFFFFF), R(0x0000, 0x0000000000000001)},
    {"MultiplyDenormalStickyBelowHalfway", Step::kMultiply, X(0x0064, 0xED01E92D9538C6BF),
     X(0x3F99, 0xCB91CE375BC8FBBD), R(0x0000, 0x2F1DE039C08AC485)},
    {"MultiplyDenormalStickyBelowHalfwayWider", Step::kMultiply, X(0x0064, 0xC4F4E64CE0876B8D),
     X(0x3F97, 0xBFD4235992EDCF45), R(0x0000, 0x09395EDD478DA2E6)},
    {"MultiplyNegativeUnderflowToMinusZero", Step::kMultiply, X(0x8001, 0x8000000000000000),
     X(0x3F00, 0x8000000000000000), R(0x8000, 0x0000000000000000)},
    {"MultiplyDenormalsGiveZero", Step::kMultiply, X(0x0000, 0x0000000000000001),
     X(0x8000, 0x0000000000000001), R(0x8000, 0x0000000000000000)},
    {"MultiplyLargestFiniteByOne", Step::kMultiply, X(0x7FFE, 0xFFFFFFFFFFFFFFFF),
     X(0x3FFF, 0x8000000000000000), R(0x7FFE, 0xFFFFFFFFFFFFFFFF)},
    {"MultiplyLargestFiniteByTwoOverflows", Step::kMultiply, X(0x7FFE, 0xFFFFFFFFFFFFFFFF),
     X(0x4000, 0x8000000000000000), kOverflow},
    {"MultiplyRoundsUpToOverflow", Step::kMultiply, X(0x4000, 0x97B750923CEB3FFD),
     X(0x7FFD, 0xD7FB7DDFDF75244A), kOverflow},
    {"MultiplyRoundsUpToLargestBinade", Step::kMultiply, X(0x4000, 0x97B750923CEB3FFD),
     X(0x7FFC, 0xD7FB7DDFDF75244A), R(0x7FFE, 0x8000000000000000)},
    {"MultiplyZeroByInfinityIsInvalid", Step::kMultiply, X(0x0000, 0x0000000000000000),
     X(0x7FFF, 0x8000000000000000), kInvalid},
    {"MultiplyInfinityByNegativeZeroIsInvalid", Step::kMultiply, X(0xFFFF, 0x8000000000000000),
     X(0x8000, 0x0000000000000000), kInvalid},
    {"MultiplyInfinityByNegative", Step::kMultiply, X(0x7FFF, 0x8000000000000000),
     X(0xBFFF, 0x8000000000000000), R(0xFFFF, 0x8000000000000000)},
    {"MultiplyDenormalByInfinity", Step::kMultiply, X(0x0000, 0x0000000000000001),
     X(0xFFFF, 0x8000000000000000), R(0xFFFF, 0x8000000000000000)},
    {"MultiplyNegativeZeroByPositive", Step::kMultiply, X(0x8000, 0x0000000000000000),
     X(0x3FFF, 0x8000000000000000), R(0x8000, 0x0000000000000000)},
    {"MultiplyNegativeByNegative", Step::kMultiply, X(0xBFFF, 0xC000000000000000),
     X(0xC000, 0x8000000000000000), R(0x4000, 0xC000000000000000)},
    {"MultiplyPseudoDenormalByOneNormalizesIt", Step::kMultiply, X(0x0000, 0x8000000000000001),
     X(0x3FFF, 0x8000000000000000), R(0x0001, 0x8000000000000001)},
    {"MultiplyQuietNaNByZero", Step::kMultiply, X(0x7FFF, 0xC000000000000000),
     X(0x0000, 0x0000000000000000), R(0x7FFF, 0xC000000000000000)},
    {"MultiplySignallingNaNByZeroIsInvalid", Step::kMultiply, X(0x0000, 0x0000000000000000),
     X(0x7FFF, 0x8000000000000001), kInvalid},
    {"MultiplyUnnormalByZeroIsInvalid", Step::kMultiply, X(0x4000, 0x0000000000000001),
     X(0x0000, 0x0000000000000000), kInvalid},
    {"DivideOneByThree", Step::kDivide, X(0x3FFF, 0x8000000000000000),
     X(0x4000, 0xC000000000000000), R(0x3FFD, 0xAAAAAAAAAAAAAAAB)},
    {"DivideTwoByThree", Step::kDivide, X(0x4000, 0x8000000000000000),
     X(0x4000, 0xC000000000000000), R(0x3FFE, 0xAAAAAAAAAAAAAAAB)},
    {"DivideOneBy2047", Step::kDivide, X(0x3FFF, 0x8000000000000000), X(0x4009, 0xFFE0000000000000),
     R(0x3FF4, 0x8010020040080100)},
    {"DivideOneBySix", Step::kDivide, X(0x3FFF, 0x8000000000000000), X(0x4001, 0xC000000000000000),
     R(0x3FFC, 0xAAAAAAAAAAAAAAAB)},
    {"DivideBy1755", Step::kDivide, X(0x3FFF, 0xFFFFFFFFFFFFFFFF), X(0x4009, 0xDB60000000000000),
     R(0x3FF5, 0x955EAB400955EAB3)},
    {"DivideByPowerOfTwoIsExact", Step::kDivide, X(0x3FFF, 0xC000000000000001),
     X(0x4001, 0x8000000000000000), R(0x3FFD, 0xC000000000000001)},
    {"DivideByShortDivisorExactly", Step::kDivide, X(0x4014, 0xBBE1F80000000000),
     X(0x4009, 0xDB60000000000000), R(0x4009, 0xDB40000000000000)},
    {"DivideShortDivisorIntoDenormals", Step::kDivide, X(0x0001, 0x8000000000000000),
     X(0x4000, 0xC000000000000000), R(0x0000, 0x2AAAAAAAAAAAAAAB)},
    {"DivideShortDivisorBelowHalfSmallestDenormal", Step::kDivide, X(0x0000, 0x0000000000000001),
     X(0x4000, 0xC000000000000000), R(0x0000, 0x0000000000000000)},
    {"DividePowerOfTwoDenormalTieStaysOnEven", Step::kDivide, X(0x0001, 0xA000000000000000),
     X(0x403D, 0x8000000000000000), R(0x0000, 0x0000000000000002)},
    {"DividePowerOfTwoDenormalTieRoundsUp", Step::kDivide, X(0x0001, 0xE000000000000000),
     X(0x403D, 0x8000000000000000), R(0x0000, 0x0000000000000004)},
    {"DivideDenormalTieByTwo", Step::kDivide, X(0x0000, 0x0000000000000005),
     X(0x4000, 0x8000000000000000), R(0x0000, 0x0000000000000002)},
    {"DivideLargestFiniteByHalfOverflows", Step::kDivide, X(0x7FFE, 0xFFFFFFFFFFFFFFFF),
     X(0x3FFE, 0x8000000000000000), kOverflow},
    {"DivideLargestFiniteByShortDivisorOverflows", Step::kDivide, X(0x7FFE, 0xFFFFFFFFFFFFFFFF),
     X(0x3FFE, 0xC000000000000000), kOverflow},
    {"DivideNearOneJustAboveHalf", Step::kDivide, X(0x3FFF, 0x8000000000000000),
     X(0x3FFF, 0xFFFFFFFFFFFFFFFF), R(0x3FFE, 0x8000000000000001)},
    {"DivideGeneralSignificands", Step::kDivide, X(0x3FFF, 0x8000000000000000),
     X(0x3FFF, 0x8000000000000001), R(0x3FFE, 0xFFFFFFFFFFFFFFFE)},
    {"DivideZeroByZeroIsInvalid", Step::kDivide, X(0x0000, 0x0000000000000000),
     X(0x8000, 0x0000000000000000), kInvalid},
    {"DivideOneByZero", Step::kDivide, X(0x3FFF, 0x8000000000000000), X(0x0000, 0x0000000000000000),
     kZeroDivide},
    {"DivideMinusOneByMinusZero", Step::kDivide, X(0xBFFF, 0x8000000000000000),
     X(0x8000, 0x0000000000000000), kZeroDivide},
    {"DivideDenormalByZero", Step::kDivide, X(0x0000, 0x0000000000000001),
     X(0x0000, 0x0000000000000000), kZeroDivide},
    {"DivideInfinityByZeroIsInfinity", Step::kDivide, X(0xFFFF, 0x8000000000000000),
     X(0x0000, 0x0000000000000000), R(0xFFFF, 0x8000000000000000)},
    {"DivideQuietNaNByZero", Step::kDivide, X(0x7FFF, 0xC000000000000003),
     X(0x0000, 0x0000000000000000), R(0x7FFF, 0xC000000000000003)},
    {"DivideInfinityByInfinityIsInvalid", Step::kDivide, X(0x7FFF, 0x8000000000000000),
     X(0xFFFF, 0x8000000000000000), kInvalid},
    {"DivideFiniteByInfinity", Step::kDivide, X(0x3FFF, 0x8000000000000000),
     X(0xFFFF, 0x8000000000000000), R(0x8000, 0x0000000000000000)},
    {"DivideZeroByFinite", Step::kDivide, X(0x8000, 0x0000000000000000),
     X(0x3FFF, 0x8000000000000000), R(0x8000, 0x0000000000000000)},
    {"DivideZeroByInfinity", Step::kDivide, X(0x0000, 0x0000000000000000),
     X(0xFFFF, 0x8000000000000000), R(0x8000, 0x0000000000000000)},
    {"DivideQuietNaNs", Step::kDivide, X(0xFFFF, 0xC000000000000009), X(0x7FFF, 0xC000000000000008),
     R(0xFFFF, 0xC000000000000009)},
    {"DivideSignallingNaNByZeroIsInvalid", Step::kDivide, X(0x7FFF, 0x8000000000000001),
     X(0x0000, 0x0000000000000000), kInvalid},
    {"DivideByUnnormalIsInvalid", Step::kDivide, X(0x3FFF, 0x8000000000000000),
     X(0x3FFF, 0x7FFFFFFFFFFFFFFF), kInvalid},
    {"DivideByPseudoDenormal", Step::kDivide, X(0x3FFF, 0x8000000000000000),
     X(0x0000, 0x8000000000000000), R(0x7FFD, 0x8000000000000000)},
    {"DivideDenormals", Step::kDivide, X(0x0000, 0x0000000000000003), X(0x0000, 0x0000000000000001),
     R(0x4000, 0xC000000000000000)},
    {"DivideDenormalToNormal", Step::kDivide, X(0x0000, 0x0000000000000001),
     X(0x3F00, 0x8000000000000000), R(0x00C1, 0x8000000000000000)},
};

// To read a row, compare the exponent fields. In AddTieStaysOnEvenSignificand they differ by
// 0x3FFF - 0x3FBF = 64, so the addend is 2^-64, half of the last place of 1 (2^-63). The sum is a
// tie and stays on the even significand. With the first operand's last bit set, the same addend
// rounds up to ...02, again even.
class CraftedStepTest : public testing::TestWithParam<StepCase> {};

TEST_P(CraftedStepTest, GivesTheUnitsResultOrFault) {
  const StepCase& c = GetParam();
  // This comparison runs on every host. Where there is no x87 unit, the table is the only
  // reference for these cases.
  EXPECT_EQ(InSoftware(c.step, c.a, c.b), c.expected);
#if COMBCALC_X86
  // Runs the same row on the hardware, so a wrong expectation in the table is told apart from a
  // wrong software result.
  EXPECT_EQ(soft_check::x87::Do(c.step, c.a, c.b), c.expected) << "the table is not the unit's";
#endif
}

INSTANTIATE_TEST_SUITE_P(Table, CraftedStepTest, testing::ValuesIn(kStepCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Results of arithmetic, not of FromBits: a reader that took the fields from
// a value's bytes gives 0 here on a big-endian host.
TEST(SoftExtendedLayoutTest, FieldsAreTheX87EncodingOnEitherByteOrder) {
  // The byte comparison below copies the object with memcpy, which needs a trivially copyable
  // type. The encoding takes ten of the sixteen bytes.
  static_assert(std::is_trivially_copyable_v<SoftExtended> && sizeof(SoftExtended) == 16);
  // -3 / 2 is -1.5: sign bit set and exponent 16383 give 0xBFFF, and the significand 1.1 in binary
  // gives 0xC000000000000000. The quotient is exact, so rounding plays no part in the check.
  const SoftExtended minusOneAndAHalf = SoftExtended(-3) / SoftExtended(2);
  // The same quotient in the engine's own number type, read through the accessor functions, so
  // that both ways of reaching the fields are held to one answer.
  const ExtendedReal sameOnTheEngineType = ExtendedReal(-3) / ExtendedReal(2);
  for (const std::uint16_t signAndExponent :
       {minusOneAndAHalf.SignAndExponent(), ExtendedSignAndExponent(sameOnTheEngineType)})
    EXPECT_EQ(signAndExponent, 0xBFFF);
  for (const std::uint64_t significand :
       {minusOneAndAHalf.Significand(), ExtendedSignificand(sameOnTheEngineType)})
    EXPECT_EQ(significand, 0xC000000000000000);

  // Every byte of this significand is different, so any swap of bytes or words shows up. Its
  // integer bit is clear under a nonzero exponent, which makes it an unnormal: it may be stored
  // and read back, but an arithmetic step on it would be invalid.
  const ExtendedReal crafted = ExtendedFromBits(0xC00A, 0x0123456789ABCDEF);
  EXPECT_EQ(ExtendedSignAndExponent(crafted), 0xC00A);
  EXPECT_EQ(ExtendedSignificand(crafted), 0x0123456789ABCDEFU);
  // The x87 unit's own storage is the little-endian ten bytes.
  if constexpr (COMBCALC_X87_EXTENDED) {
    unsigned char bytes[sizeof crafted];
    std::memcpy(bytes, &crafted, sizeof crafted);
    // Least significant byte first: the eight bytes of the significand, then 0x0A and 0xC0 for
    // 0xC00A. Only these ten are compared, since the remaining bytes of the object are padding
    // with no defined content.
    const unsigned char expected[10] = {0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01, 0x0A, 0xC0};
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof expected), 0);
  }
}

// Checks the exception classes themselves, where the table cases look only at the reduced fault
// code.
TEST(SoftExtendedFaultTest, RaisesTheEngineErrorClasses) {
  const SoftExtended zero;
  const SoftExtended one = 1;
  const SoftExtended largest = std::numeric_limits<SoftExtended>::max();
  EXPECT_THROW(zero / zero, EInvalidOp);
  EXPECT_THROW(one / zero, EZeroDivide);
  EXPECT_THROW(largest * 2, EOverflow);
  EXPECT_THROW(largest + largest, EOverflow);
  // The compound form has to finish its computation, with any fault, before it stores. If it wrote
  // first, a caller that catches EOverflow would find its running product destroyed.
  SoftExtended accumulator = largest;
  EXPECT_THROW(accumulator *= 2, EOverflow);
  EXPECT_EQ(Hex(accumulator), Hex(largest)) << "a faulting step leaves its target alone";
}

// Negation only flips the sign bit and does not inspect its operand. A signalling NaN and an
// unnormal, both invalid for the four steps, therefore come back with all other bits unchanged,
// and zero turns into -0. Writing negation as a subtraction from zero would break all three
// expectations.
TEST(SoftExtendedFaultTest, NegationNeverFaults) {
  const SoftExtended signalling = std::numeric_limits<SoftExtended>::signaling_NaN();
  EXPECT_EQ(Hex(-signalling), "FFFF:A000000000000000");
  EXPECT_EQ(Hex(-X(0x3FFF, 0x4000000000000000)), "BFFF:4000000000000000");
  EXPECT_EQ(Hex(-SoftExtended()), "8000:0000000000000000");
}

#if COMBCALC_X86

// ---------------------------------------------------------------------------
// Random operands against the unit.

class RandomStepTest : public testing::TestWithParam<Step> {};

// Compares one step on both sides, fault or bits. Every mismatch is counted, but only the first
// ten are printed, so a broken path does not flood the log with a million lines. The caller has to
// start the counter at zero and check it after its loop.
void ExpectSameAsUnit(Step step, SoftExtended a, SoftExtended b, long* mismatches) {
  const Outcome unit = soft_check::x87::Do(step, a, b);
  const Outcome soft = InSoftware(step, a, b);
  if (unit == soft) return;
  if (++*mismatches <= 10) {
    ADD_FAILURE() << soft_check::StepName(step) << " " << Hex(a) << ", " << Hex(b) << ": unit "
                  << unit << ", software " << soft;
  }
}

TEST_P(RandomStepTest, MillionPairsMatchTheUnit) {
  // Each step gets its own fixed seed, so the steps see different operand streams and a failing
  // run can be repeated.
  OperandSource source(0x5EED0000 + static_cast<int>(GetParam()));
  long mismatches = 0;
  for (int i = 0; i < 1000000; ++i) {
    SoftExtended a;
    SoftExtended b;
    // Pair chooses the second operand to suit the step: for additions, exponent gaps near the
    // significand's width; for products and quotients, results near the denormals or the overflow
    // edge. Independent draws over the full exponent range would seldom land on those rounding
    // cases.
    source.Pair(GetParam(), &a, &b);
    ExpectSameAsUnit(GetParam(), a, b, &mismatches);
  }
  // Also catches the mismatches beyond the tenth, which were counted without being printed, and
  // shows how widespread a failure is.
  EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, RandomStepTest, testing::ValuesIn(soft_check::kSteps),
                         [](const auto& info) { return soft_check::StepName(info.param); });

// Every divisor of a factorial run takes the reciprocal table: each of them
// at several scales, against dividends of every shape.
TEST(ShortDivisorTest, EveryShortDivisorMatchesTheUnit) {
  OperandSource source(2047);
  long mismatches = 0;
  for (long long t = 2; t < 2048; ++t) {
    for (int i = 0; i < 100; ++i) {
      // Scaling by 2^-20 to 2^19 changes only the exponent, so the divisor keeps the short
      // significand of t and still counts as a short divisor. That covers 2046 values of t, each
      // with 100 scales and dividends.
      const SoftExtended divisor =
          ScaleByPowerOfTwo(SoftExtended(t), static_cast<int>(source.Below(40)) - 20);
      SoftExtended dividend = source.Normal(source.Exponent());
      ExpectSameAsUnit(Step::kDivide, dividend, divisor, &mismatches);
      // Rounding to nearest is symmetric, so the negated dividend must give the same magnitude
      // with the other sign. A rounding step that depended on the sign would show here.
      ExpectSameAsUnit(Step::kDivide, -dividend, divisor, &mismatches);
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// The engine's longest real loops: a factorial run up and back down, each
// step rounded; the chained results must stay bit-identical to the unit's.
TEST(ShortDivisorTest, FactorialRunsMatchTheUnit) {
  SoftExtended soft = 1;
  // volatile makes the program store and reload every product, so the compiler cannot work out the
  // chain beforehand or merge its steps. The stored long double keeps all 64 significant bits, so
  // the store adds no second rounding.
  volatile long double unit = 1;
  // 1754! is the largest factorial in the extended range; one more factor would overflow and end
  // the run with an exception.
  for (long long j = 2; j <= 1754; ++j) {
    soft *= SoftExtended(j);
    unit = unit * static_cast<long double>(j);
    // Asserting after each factor names the first step that differs. Later steps work on the
    // earlier result, so once a bit is off, the following comparisons say nothing new.
    ASSERT_EQ(Outcome::Of(soft), Outcome::Of(SoftExtended(static_cast<long double>(unit))))
        << "times " << j;
  }
  // Dividing by 2 to 1754 brings the product back to about 1. Going on to 3300 drives it through
  // the whole lower range, across the denormals, and finally to zero, because 1754!/3300! is near
  // 10^-5250 and the smallest denormal is near 3.6 * 10^-4951.
  for (long long j = 2; j <= 3300; ++j) {
    soft /= SoftExtended(j);
    unit = unit / static_cast<long double>(j);
    ASSERT_EQ(Outcome::Of(soft), Outcome::Of(SoftExtended(static_cast<long double>(unit))))
        << "divided by " << j;
  }
  // Confirms that the run really went all the way down: the quotient has underflowed to +0,
  // without a fault on the way.
  EXPECT_EQ(Hex(soft), "0000:0000000000000000");
}

#endif  // COMBCALC_X86

// ---------------------------------------------------------------------------
// Conversions

struct IntegerCase {
  const char* name;
  long long value;
  Outcome expected;
};

// A 64-bit significand holds every 64-bit integer, so no case here rounds. For 1755 the exponent
// is 0x4009 - 0x3FFF = 10, and 1755 / 1024 in binary starts 1.1011011011, which gives 0xDB60... at
// the top. The smallest 64-bit value matters because its magnitude, 2^63, does not fit the signed
// type: code that negates it as a signed number would overflow.
TEST(SoftExtendedConversionTest, SignedIntegersAreExact) {
  const IntegerCase cases[] = {
      {"zero", 0, R(0x0000, 0)},
      {"one", 1, R(0x3FFF, 0x8000000000000000)},
      {"minus one", -1, R(0xBFFF, 0x8000000000000000)},
      {"1755", 1755, R(0x4009, 0xDB60000000000000)},
      {"int32 min", std::numeric_limits<std::int32_t>::min(), R(0xC01E, 0x8000000000000000)},
      {"int32 max", std::numeric_limits<std::int32_t>::max(), R(0x401D, 0xFFFFFFFE00000000)},
      {"int64 min", std::numeric_limits<long long>::min(), R(0xC03E, 0x8000000000000000)},
      {"int64 max", std::numeric_limits<long long>::max(), R(0x403D, 0xFFFFFFFFFFFFFFFE)},
      {"odd 64 bits", -0x7FFFFFFFFFFFFFFD, R(0xC03D, 0xFFFFFFFFFFFFFFFA)},
  };
  for (const IntegerCase& c : cases) {
    EXPECT_EQ(Outcome::Of(SoftExtended(c.value)), c.expected) << c.name;
    // Repeats the case through the constructor for long. The width of long depends on the
    // platform, so the range check skips values that the cast would cut off.
    if (std::in_range<long>(c.value)) {
      EXPECT_EQ(Outcome::Of(SoftExtended(static_cast<long>(c.value))), c.expected) << c.name;
    }
    // The same for int, which takes part only in the rows that fit it.
    if (std::in_range<int>(c.value)) {
      EXPECT_EQ(Outcome::Of(SoftExtended(static_cast<int>(c.value))), c.expected) << c.name;
    }
  }
}

TEST(SoftExtendedConversionTest, UnsignedIntegersAreExact) {
  EXPECT_EQ(Hex(SoftExtended(0U)), "0000:0000000000000000");
  EXPECT_EQ(Hex(SoftExtended(4294967295U)), "401E:FFFFFFFF00000000");
  // The top bit is part of the number here. Read as signed, this value would become -1 instead of
  // 2^64 - 1.
  EXPECT_EQ(Hex(SoftExtended(0xFFFFFFFFFFFFFFFFULL)), "403E:FFFFFFFFFFFFFFFF");
  // The suffix selects the unsigned long constructor where that type has 64 bits; where it has 32,
  // the hexadecimal literal becomes an unsigned long long and the value stays the same.
  EXPECT_EQ(Hex(SoftExtended(0x8000000000000001UL)), "403E:8000000000000001");
}

// The 53 significant bits of a double always fit, so the conversion must not round. For 0.1 the
// expected bits are those of the nearest double, with zeros in the added places, not those of the
// nearest extended value. Denormal doubles become normal numbers: the smallest is 2^-1074, and
// 16383 - 1074 = 0x3BCD.
TEST(SoftExtendedConversionTest, DoublesAreExact) {
  const std::pair<double, const char*> cases[] = {
      {0.0, "0000:0000000000000000"},
      {-0.0, "8000:0000000000000000"},
      {1.0, "3FFF:8000000000000000"},
      {0.1, "3FFB:CCCCCCCCCCCCD000"},
      {std::numeric_limits<double>::max(), "43FE:FFFFFFFFFFFFF800"},
      {std::numeric_limits<double>::min(), "3C01:8000000000000000"},
      {std::numeric_limits<double>::denorm_min(), "3BCD:8000000000000000"},
      {-std::numeric_limits<double>::infinity(), "FFFF:8000000000000000"},
      {std::numeric_limits<double>::quiet_NaN(), "7FFF:C000000000000000"},
  };
  for (const auto& [value, bits] : cases) EXPECT_EQ(Hex(SoftExtended(value)), bits) << value;
  // The 52 fraction bits move up by 11 places into the wider significand, so the payload 0xABC
  // arrives as 0x55E000, below the integer and quiet bits.
  EXPECT_EQ(Hex(FromBinary64Bits(0xFFF8000000000ABCULL)), "FFFF:C00000000055E000")
      << "a NaN keeps its sign and payload";
  EXPECT_THROW(FromBinary64Bits(0x7FF0000000000001ULL), EInvalidOp)
      << "loading a signalling binary64 NaN is invalid";
  EXPECT_THROW(SoftExtended{std::numeric_limits<double>::signaling_NaN()}, EInvalidOp);
}

struct Binary128Case {
  const char* name;
  // The 128 bits as two words. high holds the sign, the 15-bit exponent and the first 48 fraction
  // bits, low the remaining 64.
  Binary128Bits bits;
  Outcome expected;
};

// The rounding of the binary128 hosts: 113 significant bits to 64.
const Binary128Case kBinary128Cases[] = {
    {"one", {0x3FFF000000000000, 0}, R(0x3FFF, 0x8000000000000000)},
    {"negative zero", {0x8000000000000000, 0}, R(0x8000, 0)},
    {"tie stays on even", {0x3FFF000000000000, 0x0001000000000000}, R(0x3FFF, 0x8000000000000000)},
    {"tie rounds up to even",
     {0x3FFF000000000000, 0x0003000000000000},
     R(0x3FFF, 0x8000000000000002)},
    {"just above half", {0x3FFF000000000000, 0x0001000000000001}, R(0x3FFF, 0x8000000000000001)},
    {"just below half", {0x3FFF000000000000, 0x0000FFFFFFFFFFFF}, R(0x3FFF, 0x8000000000000000)},
    {"carry into the exponent",
     {0x3FFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF},
     R(0x4000, 0x8000000000000000)},
    {"largest finite overflows", {0x7FFEFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF}, kOverflow},
    {"largest extended is exact",
     {0x7FFEFFFFFFFFFFFF, 0xFFFE000000000000},
     R(0x7FFE, 0xFFFFFFFFFFFFFFFF)},
    {"smallest normal", {0x0001000000000000, 0}, R(0x0001, 0x8000000000000000)},
    {"denormal to denormal", {0x0000800000000000, 0}, R(0x0000, 0x4000000000000000)},
    {"smallest extended denormal", {0x0000000000000000, 0x0002000000000000}, R(0x0000, 1)},
    {"half the smallest extended denormal", {0x0000000000000000, 0x0001000000000000}, R(0x0000, 0)},
    {"just above half of it", {0x0000000000000000, 0x0001000000000001}, R(0x0000, 1)},
    {"smallest binary128 denormal", {0x8000000000000000, 1}, R(0x8000, 0)},
    {"denormal rounds up to normal",
     {0x0000FFFFFFFFFFFF, 0xFFFF000000000000},
     R(0x0001, 0x8000000000000000)},
    {"infinity", {0xFFFF000000000000, 0}, R(0xFFFF, 0x8000000000000000)},
    {"quiet NaN", {0x7FFF800000000000, 0x0000000000000001}, R(0x7FFF, 0xC000000000000000)},
    {"signalling NaN keeps its payload", {0x7FFF400000000000, 0}, R(0x7FFF, 0xA000000000000000)},
    {"signalling NaN with a low payload", {0xFFFF000000000000, 1}, R(0xFFFF, 0x8000000000000001)},
};

// Narrowing from 113 to 64 significant bits drops the low 49 bits of the low word, so
// 0x0002000000000000 is one unit of the result and 0x0001000000000000 is half of one. In "tie
// rounds up to even", 0x0003000000000000 is one and a half units: the kept bit is odd, so the
// result ends in 2. Both formats use the same exponent range, so their denormals share this scale.
// Unlike the load of a binary64, a signalling NaN is passed on here without a fault.
TEST(SoftExtendedConversionTest, Binary128RoundsOnceToNearestEven) {
  for (const Binary128Case& c : kBinary128Cases) {
    // OutcomeOf is needed because the largest binary128 values round past the largest extended
    // value and raise an overflow.
    EXPECT_EQ(OutcomeOf([&] { return FromBinary128Bits(c.bits); }), c.expected) << c.name;
  }
}

// Widening only appends 49 zero bits, so it is exact for every number. A pseudo-denormal comes out
// as the normal number of equal value. Unnormals and pseudo-infinities have no binary128 form, and
// the table expects them to become the plain positive quiet NaN.
TEST(SoftExtendedConversionTest, EveryValueIsABinary128Value) {
  const std::pair<SoftExtended, Binary128Bits> cases[] = {
      {X(0x3FFF, 0x8000000000000000), {0x3FFF000000000000, 0}},
      {X(0xC00A, 0xFFFFFFFFFFFFFFFF), {0xC00AFFFFFFFFFFFF, 0xFFFE000000000000}},
      {X(0x0000, 0x0000000000000001), {0x0000000000000000, 0x0002000000000000}},
      {X(0x0000, 0x8000000000000001), {0x0001000000000000, 0x0002000000000000}},  // pseudo-denormal
      {X(0x7FFF, 0xA000000000000000), {0x7FFF400000000000, 0}},
      {X(0x3FFF, 0x4000000000000000), {0x7FFF800000000000, 0}},  // unnormal: a NaN
      {X(0x7FFF, 0x0000000000000000), {0x7FFF800000000000, 0}},  // pseudo-infinity
  };
  for (const auto& [value, bits] : cases) {
    const Binary128Bits got = ToBinary128Bits(value);
    EXPECT_EQ(got.high, bits.high) << Hex(value);
    EXPECT_EQ(got.low, bits.low) << Hex(value);
  }
  OperandSource source(128);
  for (int i = 0; i < 100000; ++i) {
    const SoftExtended x = source.Any();
    // IsNaN is also true for the unsupported encodings. These collapse into one NaN on the way
    // out, so a comparison of bits after the round trip would fail for them by design.
    if (IsNaN(x)) continue;
    const SoftExtended back = FromBinary128Bits(ToBinary128Bits(x));
    // An exponent field of 0 with the integer bit set: the same value as with exponent field 1, in
    // a second encoding.
    const bool pseudoDenormal = (x.SignAndExponent() & 0x7FFF) == 0 && (x.Significand() >> 63) != 0;
    if (pseudoDenormal) {
      // The round trip returns the canonical encoding with exponent field 1, so only the values
      // can be compared. The other branch demands equal bits, which includes the sign of a zero.
      EXPECT_EQ(back, x) << Hex(x);
    } else {
      EXPECT_EQ(Outcome::Of(back), Outcome::Of(x));
    }
  }
}

// Binary64 keeps 53 of the 64 bits and drops 11, so half a unit is 0x400. 1 plus 0x400 is a tie
// and goes down to the even 1, while 0x401 goes up. An overflow gives the bits of infinity and
// raises nothing. Below the normal range more bits are dropped: 0x3BCC stands for 2^-1075, half
// the smallest denormal, which ties to zero, while any further set bit rounds it up.
TEST(SoftExtendedConversionTest, Binary64RoundsToNearestEven) {
  const std::pair<SoftExtended, std::uint64_t> cases[] = {
      {X(0x3FFF, 0x8000000000000000), 0x3FF0000000000000},
      {X(0x3FFF, 0xFFFFFFFFFFFFFC00), 0x4000000000000000},  // tie, to even: up
      {X(0x3FFF, 0x8000000000000400), 0x3FF0000000000000},  // tie, to even: down
      {X(0x3FFF, 0x8000000000000401), 0x3FF0000000000001},
      {X(0x43FE, 0xFFFFFFFFFFFFFC00), 0x7FF0000000000000},  // rounds past the largest
      {X(0x3BCC, 0x8000000000000000), 0x0000000000000000},  // half the smallest denormal
      {X(0x3BCC, 0x8000000000000001), 0x0000000000000001},
      {X(0x3C00, 0xFFFFFFFFFFFFFFFF), 0x0010000000000000},  // up to the smallest normal
      {X(0x0000, 0x0000000000000001), 0x0000000000000000},
      {X(0x8001, 0x8000000000000000), 0x8000000000000000},
      {X(0xFFFF, 0x8000000000000000), 0xFFF0000000000000},
  };
  for (const auto& [value, bits] : cases) EXPECT_EQ(ToBinary64Bits(value), bits) << Hex(value);
}

#if COMBCALC_X86

TEST(SoftExtendedConversionTest, IntegersMatchTheUnit) {
  OperandSource source(64);
  for (int i = 0; i < 200000; ++i) {
    // Shifting by a random 0 to 63 places gives every bit length a fair share. Plain 64-bit draws
    // would nearly all be numbers of more than 55 bits.
    const auto value = static_cast<long long>(source.Bits() >> source.Below(64));
    const long long signedValue = source.Chance(50) ? -value : value;
    ASSERT_EQ(Outcome::Of(SoftExtended(signedValue)),
              Outcome::Of(SoftExtended(static_cast<long double>(signedValue))));
    // A fresh draw for the unsigned constructor. With a shift of 0 it can reach values from 2^63
    // upwards, which the signed constructor cannot represent.
    const auto magnitude = static_cast<unsigned long long>(source.Bits() >> source.Below(64));
    ASSERT_EQ(Outcome::Of(SoftExtended(magnitude)),
              Outcome::Of(SoftExtended(static_cast<long double>(magnitude))));
  }
}

TEST(SoftExtendedConversionTest, DoublesMatchTheUnit) {
  OperandSource source(53);
  for (int i = 0; i < 200000; ++i) {
    // Every exponent and fraction, NaNs and denormals included.
    std::uint64_t bits = source.Bits();
    // Clears the exponent field and leaves sign and fraction, which makes a zero or a denormal. A
    // uniform draw has that exponent only once in 2048 times.
    if (source.Chance(20)) bits &= 0x800FFFFFFFFFFFFFULL;
    // Fills the exponent field, which makes an infinity or a NaN. It comes after the clearing, so
    // it wins when both apply.
    if (source.Chance(10)) bits |= 0x7FF0000000000000ULL;
    const Outcome unit = soft_check::x87::FromBinary64(bits);
    // Tests the conversion from raw bits first. This path never moves the value through a double,
    // so signalling NaNs are checked too, and both sides must report the invalid operation.
    ASSERT_EQ(OutcomeOf([&] { return FromBinary64Bits(bits); }), unit) << std::hex << bits;
    // Where an ABI moves doubles through x87 registers, a signalling NaN
    // reaches the constructor already quiet; every other double arrives as
    // it was.
    const bool signalling = (bits & 0x7FF8000000000000ULL) == 0x7FF0000000000000ULL &&
                            (bits & 0x000FFFFFFFFFFFFFULL) != 0;
    // Only the constructor check below is left out for these NaNs; the check on the raw bits has
    // already covered them.
    if (signalling) continue;
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    ASSERT_EQ(OutcomeOf([&] { return SoftExtended(value); }), unit) << std::hex << bits;
  }
}

// Unlike the conversion from double, this one must neither round nor fault. The operands therefore
// include signalling NaNs and unsupported encodings, and all ten bytes have to survive in both
// directions.
TEST(SoftExtendedConversionTest, HostLongDoubleIsABitCopy) {
  OperandSource source(80);
  for (int i = 0; i < 100000; ++i) {
    const SoftExtended x = source.Any();
    const auto host = static_cast<long double>(x);
    // Ten bytes, not sizeof(long double): the rest of the object is padding and may hold anything.
    unsigned char bytes[10];
    std::memcpy(bytes, &host, sizeof bytes);
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
    // x86 stores the low part first, so the significand lies at offset 0 and the sign with the
    // exponent at offset 8.
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signAndExponent, bytes + 8, 2);
    ASSERT_EQ(significand, x.Significand());
    ASSERT_EQ(signAndExponent, x.SignAndExponent());
    ASSERT_EQ(Outcome::Of(SoftExtended(host)), Outcome::Of(x));
  }
}

TEST(SoftExtendedConversionTest, Binary64MatchesTheUnitsStore) {
  OperandSource source(52);
  for (int i = 0; i < 300000; ++i) {
    SoftExtended x = source.Any();
    // Half of them where binary64 rounds or underflows.
    if (source.Chance(50))
      x = source.Normal(static_cast<unsigned>(16383 - 1100 + source.Below(2200)));
    // NaNs are left out because the value is compared as stored bits, and a signalling NaN does
    // not come out of a store as it went in.
    if (IsNaN(x)) continue;
    // volatile forces a real load at run time, so the narrowing on the next line is done by the
    // unit and not by the compiler.
    volatile long double host = static_cast<long double>(x);
    const auto stored = static_cast<double>(host);
    std::uint64_t bits = 0;
    std::memcpy(&bits, &stored, sizeof bits);
    ASSERT_EQ(ToBinary64Bits(x), bits) << Hex(x);
  }
}

#if COMBCALC_FLOAT128
// libgcc's binary128 conversions round correctly: the reference for the
// decoding that aarch64 and wasm32 hosts run.
TEST(SoftExtendedConversionTest, Binary128MatchesTheCompilersConversion) {
  OperandSource source(113);
  for (int i = 0; i < 300000; ++i) {
    std::uint64_t high = source.Bits();
    std::uint64_t low = source.Bits();
    // The 49 bits that rounding drops: zero, exactly half, next to half.
    switch (source.Below(5)) {
      case 0:
        // Clears the 49 dropped bits, so the conversion is exact for a normal number.
        low &= ~((std::uint64_t{1} << 49) - 1);
        break;
      case 1:
        // Leaves only bit 48 of the dropped part: a tie, which the last kept bit decides.
        low = (low & ~((std::uint64_t{1} << 49) - 1)) | (std::uint64_t{1} << 48);
        break;
      case 2:
        // One unit above the tie. If the lowest bit were lost before the decision, this would be
        // taken for a tie and could round down.
        low = (low & ~((std::uint64_t{1} << 49) - 1)) | (std::uint64_t{1} << 48) | 1;
        break;
      case 3:
        // One unit below the tie: all 48 lower bits set, which still has to round down.
        low = (low & ~((std::uint64_t{1} << 49) - 1)) | ((std::uint64_t{1} << 48) - 1);
        break;
      default:
        break;
    }
    // Clears the exponent field and keeps the sign and fraction.
    if (source.Chance(10)) high &= 0x8000FFFFFFFFFFFFULL;                   // denormals
    // Sets every exponent bit but the lowest, so the field becomes 0x7FFE or 0x7FFF. The first is
    // the largest finite binade, where rounding up can overflow; the second is dropped on the next
    // line.
    if (source.Chance(10)) high |= 0x7FFE000000000000ULL;                   // near overflow
    // Skips infinities as well as NaNs, since both have the full exponent field. The table of
    // fixed binary128 cases covers them.
    if ((high & 0x7FFF000000000000ULL) == 0x7FFF000000000000ULL) continue;  // NaNs: above
    __float128 value;
    // The low word goes first because an x86 host stores a __float128 in little-endian order.
    const std::uint64_t words[2] = {low, high};
    std::memcpy(&value, words, sizeof value);
    // The exception flags are sticky, so they must be cleared right before the conversion.
    // Otherwise an overflow left from an earlier round would be charged to this value.
    std::feclearexcept(FE_ALL_EXCEPT);
    const auto converted = static_cast<long double>(value);
    // The compiler's conversion returns infinity on overflow and sets a flag where the software
    // version raises a fault. The flag is translated into the expected fault, so the two outcomes
    // can be compared.
    const Outcome expected =
        std::fetestexcept(FE_OVERFLOW) != 0 ? kOverflow : Outcome::Of(SoftExtended(converted));
    ASSERT_EQ(OutcomeOf([&] {
                return FromBinary128Bits({high, low});
              }),
              expected)
        << std::hex << high << " " << low;
    // After an overflow, converted holds an infinity and not a rounding of the input, so the way
    // back is checked only for results without a fault.
    if (expected.fault == Fault::kNone) {
      // Widening back is exact, so the compiler's result can serve as a reference for
      // ToBinary128Bits, word by word.
      const auto back = static_cast<__float128>(converted);
      std::uint64_t backWords[2];
      std::memcpy(backWords, &back, sizeof backWords);
      const Binary128Bits exact = ToBinary128Bits(SoftExtended(converted));
      ASSERT_EQ(exact.high, backWords[1]);
      ASSERT_EQ(exact.low, backWords[0]);
    }
  }
}
#endif

#endif  // COMBCALC_X86

// ---------------------------------------------------------------------------
// Comparisons

TEST(SoftExtendedComparisonTest, FollowsIeeeOrder) {
  const SoftExtended nan = std::numeric_limits<SoftExtended>::quiet_NaN();
  const SoftExtended unnormal = X(0x3FFF, 0x4000000000000000);
  const SoftExtended pseudoDenormal = X(0x0000, 0x8000000000000000);
  const SoftExtended smallestNormal = std::numeric_limits<SoftExtended>::min();
  EXPECT_TRUE(SoftExtended() == -SoftExtended());
  EXPECT_FALSE(SoftExtended() < -SoftExtended());
  EXPECT_TRUE(-SoftExtended() <= SoftExtended());
  // The two have different exponent fields, 0 and 1, but both fields stand for the scale 2^-16382,
  // so equal significands mean equal values. Comparing raw fields would put the pseudo-denormal
  // below the smallest normal number.
  EXPECT_TRUE(pseudoDenormal == smallestNormal);
  // The neighbour just below: the largest denormal is one unit smaller than the pseudo-denormal
  // with only the integer bit set.
  EXPECT_TRUE(X(0x0000, 0x7FFFFFFFFFFFFFFF) < pseudoDenormal);
  EXPECT_TRUE(SoftExtended(-2) < SoftExtended(-1));
  EXPECT_TRUE(-std::numeric_limits<SoftExtended>::infinity() <
              std::numeric_limits<SoftExtended>::lowest());
  EXPECT_TRUE(SoftExtended(1) > std::numeric_limits<SoftExtended>::denorm_min());
  // NaNs and unnormals are unordered: every comparison is false except !=, even between a value
  // and itself. Hence >= must not be written as the negation of <. The signalling NaN must give
  // the same answers without raising a fault, unlike in arithmetic.
  for (const SoftExtended odd :
       {nan, unnormal, std::numeric_limits<SoftExtended>::signaling_NaN()}) {
    EXPECT_FALSE(odd == odd);
    EXPECT_TRUE(odd != odd);
    EXPECT_FALSE(odd < SoftExtended(1));
    EXPECT_FALSE(odd > SoftExtended(1));
    EXPECT_FALSE(odd <= odd);
    EXPECT_FALSE(SoftExtended(1) >= odd);
  }
}

#if COMBCALC_X86
TEST(SoftExtendedComparisonTest, RandomPairsMatchTheUnit) {
  OperandSource source(6);
  for (int i = 0; i < 300000; ++i) {
    const SoftExtended a = source.Any();
    // Independent draws are almost never equal or adjacent, so some pairs are built to be the same
    // value, opposite values or direct neighbours. A later choice replaces an earlier one.
    SoftExtended b = source.Chance(20) ? a : source.Any();
    if (source.Chance(10)) b = -a;
    if (source.Chance(10)) b = NextTowardZero(a);
    // volatile keeps the compiler from deriving one comparison from another, so each operator is
    // evaluated by the unit on freshly loaded values.
    const volatile long double x = static_cast<long double>(a);
    const volatile long double y = static_cast<long double>(b);
    ASSERT_EQ(a == b, x == y) << Hex(a) << " == " << Hex(b);
    ASSERT_EQ(a != b, x != y) << Hex(a) << " != " << Hex(b);
    ASSERT_EQ(a < b, x < y) << Hex(a) << " < " << Hex(b);
    ASSERT_EQ(a <= b, x <= y) << Hex(a) << " <= " << Hex(b);
    ASSERT_EQ(a > b, x > y) << Hex(a) << " > " << Hex(b);
    ASSERT_EQ(a >= b, x >= y) << Hex(a) << " >= " << Hex(b);
  }
}
#endif

// ---------------------------------------------------------------------------
// The free functions

TEST(SoftExtendedFunctionTest, Classification) {
  struct Case {
    SoftExtended x;
    bool nan;
    bool infinite;
  };
  // The split follows what arithmetic accepts: a pseudo-denormal is a number, while pseudo-NaNs,
  // pseudo-infinities and unnormals count as NaNs. So X(0x7FFF, 0) is not infinite, although it
  // has the exponent of an infinity.
  const Case cases[] = {
      {X(0x3FFF, 0x8000000000000000), false, false},
      {X(0x8000, 0), false, false},
      {X(0x0000, 1), false, false},
      {X(0x0000, 0x8000000000000000), false, false},  // pseudo-denormal: a number
      {X(0xFFFF, 0x8000000000000000), false, true},
      {X(0x7FFF, 0xC000000000000000), true, false},
      {X(0x7FFF, 0x8000000000000001), true, false},
      {X(0x7FFF, 0x4000000000000000), true, false},  // pseudo-NaN
      {X(0x7FFF, 0), true, false},                   // pseudo-infinity
      {X(0x4000, 0x7FFFFFFFFFFFFFFF), true, false},  // unnormal
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsNaN(c.x), c.nan) << Hex(c.x);
    EXPECT_EQ(IsInfinite(c.x), c.infinite) << Hex(c.x);
    EXPECT_EQ(IsFinite(c.x), !c.nan && !c.infinite) << Hex(c.x);
    // Abs only clears the sign bit, for NaNs and unsupported encodings as well. The hex form is
    // compared because == would be false for those.
    EXPECT_EQ(Hex(Abs(c.x)), Hex(X(static_cast<std::uint16_t>(c.x.SignAndExponent() & 0x7FFF),
                                   c.x.Significand())));
  }
}

// The step lowers the significand by one and has to handle the borders. From 1 it moves into the
// binade below, with all significand bits set. From the smallest normal number it reaches the
// largest denormal, with exponent field 0. An infinity steps to the largest finite value, while a
// zero keeps its sign and a NaN its bits.
TEST(SoftExtendedFunctionTest, NextTowardZero) {
  const std::pair<SoftExtended, SoftExtended> cases[] = {
      {X(0x3FFF, 0x8000000000000000), X(0x3FFE, 0xFFFFFFFFFFFFFFFF)},
      {X(0xBFFF, 0xC000000000000000), X(0xBFFF, 0xBFFFFFFFFFFFFFFF)},
      {X(0x0001, 0x8000000000000000), X(0x0000, 0x7FFFFFFFFFFFFFFF)},
      {X(0x8000, 0x0000000000000001), X(0x8000, 0)},
      {X(0x0000, 0x8000000000000000), X(0x0000, 0x7FFFFFFFFFFFFFFF)},
      {X(0x7FFF, 0x8000000000000000), X(0x7FFE, 0xFFFFFFFFFFFFFFFF)},
      {X(0xFFFF, 0x8000000000000000), X(0xFFFE, 0xFFFFFFFFFFFFFFFF)},
      {X(0x8000, 0), X(0x8000, 0)},
      {X(0x7FFF, 0xC000000000000001), X(0x7FFF, 0xC000000000000001)},
  };
  for (const auto& [x, next] : cases) EXPECT_EQ(Hex(NextTowardZero(x)), Hex(next)) << Hex(x);
}

TEST(SoftExtendedFunctionTest, ScaleByPowerOfTwo) {
  const SoftExtended one = 1;
  EXPECT_EQ(Hex(ScaleByPowerOfTwo(one, 16383)), "7FFE:8000000000000000");
  EXPECT_THROW(ScaleByPowerOfTwo(one, 16384), EOverflow);
  // An extreme exponent must lead to an overflow fault and not wrap around when it is added to the
  // exponent field. The smallest int further down checks the same for the way to zero.
  EXPECT_THROW(ScaleByPowerOfTwo(one, std::numeric_limits<int>::max()), EOverflow);
  EXPECT_EQ(Hex(ScaleByPowerOfTwo(one, -16382)), "0001:8000000000000000");
  // 2^-16445 is the smallest denormal, with only the lowest significand bit set. One power lower
  // is half of it, a tie that goes to the even zero.
  EXPECT_EQ(Hex(ScaleByPowerOfTwo(one, -16445)), "0000:0000000000000001");
  EXPECT_EQ(Hex(ScaleByPowerOfTwo(one, -16446)), "0000:0000000000000000") << "a tie, to even";
  // 3 * 2^-16446 is one and a half units of the smallest denormal. The tie goes to the even 2, and
  // the sign is kept.
  EXPECT_EQ(Hex(ScaleByPowerOfTwo(SoftExtended(-3), -16446)), "8000:0000000000000002");
  EXPECT_EQ(Hex(ScaleByPowerOfTwo(one, std::numeric_limits<int>::min())), "0000:0000000000000000");
  // Scaling upwards has to normalize a denormal: 3 * 2^-16445 * 2^64 is 1.5 * 2^-16380, and 16383
  // - 16380 gives the exponent field 3.
  EXPECT_EQ(Hex(ScaleByPowerOfTwo(X(0x0000, 3), 64)), "0003:C000000000000000");
  // Even a scale of 0 is a real step: it turns the pseudo-denormal into its normal encoding, so
  // returning the operand early for 0 would be wrong.
  EXPECT_EQ(Hex(ScaleByPowerOfTwo(X(0x0000, 0x8000000000000000), 0)), "0001:8000000000000000");
  EXPECT_EQ(Hex(ScaleByPowerOfTwo(X(0xFFFF, 0x8000000000000000), -100)), "FFFF:8000000000000000");
  EXPECT_EQ(Hex(ScaleByPowerOfTwo(X(0x8000, 0), 100)), "8000:0000000000000000");
  EXPECT_THROW(ScaleByPowerOfTwo(std::numeric_limits<SoftExtended>::signaling_NaN(), 1),
               EInvalidOp);
  EXPECT_THROW(ScaleByPowerOfTwo(X(0x3FFF, 0x4000000000000000), 1), EInvalidOp);
}

// The weight of the last significand bit decides what is left to round. At exponent field 0x403D
// it is worth 1/2, so a single bit makes a tie; from 0x403E on it is worth at least 1, and the
// value is whole already. A result of zero keeps the operand's sign, as the rows for -0.5 show.
TEST(SoftExtendedFunctionTest, RoundToIntegerTiesToEven) {
  const std::pair<SoftExtended, const char*> cases[] = {
      {X(0x4000, 0xA000000000000000), "4000:8000000000000000"},  // 2.5 -> 2
      {X(0x4000, 0xE000000000000000), "4001:8000000000000000"},  // 3.5 -> 4
      {X(0xC000, 0xA000000000000000), "C000:8000000000000000"},  // -2.5 -> -2
      {X(0x3FFE, 0x8000000000000000), "0000:0000000000000000"},  // 0.5 -> 0
      {X(0xBFFE, 0x8000000000000000), "8000:0000000000000000"},  // -0.5 -> -0
      {X(0x3FFE, 0x8000000000000001), "3FFF:8000000000000000"},  // just above 0.5 -> 1
      {X(0xBFFD, 0xFFFFFFFFFFFFFFFF), "8000:0000000000000000"},  // just below -0.5 -> -0
      {X(0x403D, 0xFFFFFFFFFFFFFFFF), "403E:8000000000000000"},  // 2^63 - 0.5 -> 2^63
      {X(0x403D, 0x8000000000000001), "403D:8000000000000000"},  // 2^62 + 0.5 -> 2^62
      {X(0x403D, 0x8000000000000003), "403D:8000000000000004"},  // 2^62 + 1.5 -> 2^62 + 2
      {X(0x403E, 0x8000000000000001), "403E:8000000000000001"},  // already whole
      {X(0x0000, 0x0000000000000001), "0000:0000000000000000"},
      {X(0xFFFF, 0x8000000000000000), "FFFF:8000000000000000"},
      {X(0x7FFF, 0xC000000000000001), "7FFF:C000000000000001"},
  };
  for (const auto& [x, rounded] : cases) EXPECT_EQ(Hex(RoundToInteger(x)), rounded) << Hex(x);
  // A quiet NaN passes through unchanged in the table above, but a signalling NaN or an unnormal
  // is an invalid operation, as in the four steps.
  EXPECT_THROW(RoundToInteger(std::numeric_limits<SoftExtended>::signaling_NaN()), EInvalidOp);
  EXPECT_THROW(RoundToInteger(X(0x4000, 0x4000000000000000)), EInvalidOp);
}

// Cuts the fraction off and never rounds up: the value just below 4 gives 3, and the one just
// below 1 gives 0. No input raises a fault. Too large values, including infinity, give the largest
// 64-bit number, while negative values and NaNs give 0, so a caller that must tell these apart has
// to check beforehand.
TEST(SoftExtendedFunctionTest, TruncateToUint64) {
  EXPECT_EQ(TruncateToUint64(X(0x403E, 0xFFFFFFFFFFFFFFFF)), 0xFFFFFFFFFFFFFFFFULL);
  EXPECT_EQ(TruncateToUint64(X(0x403D, 0xFFFFFFFFFFFFFFFF)), 0x7FFFFFFFFFFFFFFFULL);
  EXPECT_EQ(TruncateToUint64(X(0x4000, 0xFFFFFFFFFFFFFFFF)), 3U);
  EXPECT_EQ(TruncateToUint64(X(0x3FFE, 0xFFFFFFFFFFFFFFFF)), 0U);
  EXPECT_EQ(TruncateToUint64(X(0x0000, 1)), 0U);
  EXPECT_EQ(TruncateToUint64(SoftExtended(1755)), 1755U);
  // Outside 0 <= x < 2^64: saturated.
  EXPECT_EQ(TruncateToUint64(X(0x403F, 0x8000000000000000)), 0xFFFFFFFFFFFFFFFFULL);
  EXPECT_EQ(TruncateToUint64(std::numeric_limits<SoftExtended>::infinity()), 0xFFFFFFFFFFFFFFFFULL);
  EXPECT_EQ(TruncateToUint64(SoftExtended(-1)), 0U);
  EXPECT_EQ(TruncateToUint64(std::numeric_limits<SoftExtended>::quiet_NaN()), 0U);
}

TEST(SoftExtendedFunctionTest, PrintsTheValue) {
  std::ostringstream out;
  // The operator obeys the precision set on the stream: the default of six digits is enough for
  // 1755, and three digits round 2/3 to 0.667.
  out << SoftExtended(1755) << ' ' << std::setprecision(3) << (SoftExtended(2) / SoftExtended(3));
  EXPECT_EQ(out.str(), "1755 0.667");
}

// Derives each limit from another operation instead of repeating its bits. The largest value is
// the neighbour below infinity, epsilon is the gap between 1 and the next value, and the smallest
// normal number lies one smallest denormal above the largest denormal.
TEST(SoftExtendedFunctionTest, NumericLimits) {
  using Limits = std::numeric_limits<SoftExtended>;
  EXPECT_EQ(Hex(NextTowardZero(Limits::infinity())), Hex(Limits::max()));
  EXPECT_EQ(Hex(SoftExtended(1) + Limits::epsilon()), "3FFF:8000000000000001");
  EXPECT_EQ(Hex(Limits::min() - Limits::denorm_min()), "0000:7FFFFFFFFFFFFFFF");
  EXPECT_EQ(Hex(Limits::lowest()), Hex(-Limits::max()));
}

#if COMBCALC_X86

TEST(SoftExtendedFunctionTest, MatchTheirStandardCounterparts) {
  OperandSource source(7);
  for (int i = 0; i < 300000; ++i) {
    SoftExtended x = source.Any();
    // Half of the operands get a magnitude between 2^-70 and 2^70, where rounding to an integer
    // and truncation have a fraction to deal with. Over the full exponent range almost every value
    // is tiny or already whole.
    if (source.Chance(50)) x = source.Normal(static_cast<unsigned>(16383 - 70 + source.Below(140)));
    const auto host = static_cast<long double>(x);
    ASSERT_EQ(IsNaN(x), std::isnan(host)) << Hex(x);
    ASSERT_EQ(IsInfinite(x), std::isinf(host)) << Hex(x);
    ASSERT_EQ(IsFinite(x), std::isfinite(host)) << Hex(x);
    ASSERT_EQ(Outcome::Of(Abs(x)), Outcome::Of(SoftExtended(std::fabs(host)))) << Hex(x);
    // The unit's own rounding instruction is the reference for all encodings, faults included. The
    // comparison with std::nearbyint further down is limited to canonical numbers.
    ASSERT_EQ(OutcomeOf([&] { return RoundToInteger(x); }), soft_check::x87::RoundToInteger(x))
        << Hex(x);
    // Now and then far out of range, mostly near the edges of the range.
    const int exponent = source.Chance(10) ? static_cast<int>(source.Below(70000)) - 35000
                                           : static_cast<int>(source.Below(200)) - 100;
    // Scaling is compared with the unit's instruction for every operand, so overflow, gradual
    // underflow and invalid operands are checked against it as well.
    ASSERT_EQ(OutcomeOf([&] { return ScaleByPowerOfTwo(x, exponent); }),
              soft_check::x87::Scale(x, exponent))
        << Hex(x) << " scaled by " << exponent;
    // The library functions know only canonical encodings.
    const bool pseudoDenormal = (x.SignAndExponent() & 0x7FFF) == 0 && (x.Significand() >> 63) != 0;
    if (!IsNaN(x) && !pseudoDenormal) {
      // (nexttoward gives its target, +0, for -0, where NextTowardZero keeps x.)
      if (host != 0) {
        ASSERT_EQ(Outcome::Of(NextTowardZero(x)),
                  Outcome::Of(SoftExtended(std::nexttoward(host, 0.0L))))
            << Hex(x);
      }
      // std::nearbyint follows the current rounding mode, which is to nearest with ties to even
      // here, the rule that RoundToInteger has built in.
      ASSERT_EQ(Outcome::Of(RoundToInteger(x)), Outcome::Of(SoftExtended(std::nearbyint(host))))
          << Hex(x);
      // Converting a floating value outside the 64-bit range to an integer is undefined in C++, so
      // the host can serve as a reference only from 0 to just below 2^64. The saturated results
      // are covered by the fixed cases.
      if (host >= 0 && host < 18446744073709551616.0L) {
        ASSERT_EQ(TruncateToUint64(x), static_cast<std::uint64_t>(host)) << Hex(x);
      }
      // Formatting costs far more than the other checks, so only every sixteenth round compares
      // the text, at 20 digits.
      if (i % 16 == 0) {
        std::ostringstream soft;
        std::ostringstream unit;
        soft << std::setprecision(20) << x;
        unit << std::setprecision(20) << host;
        ASSERT_EQ(soft.str(), unit.str());
      }
    }
  }
}

#endif  // COMBCALC_X86

}  // namespace
}  // namespace combcalc
