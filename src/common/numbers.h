// Tolerant number parsing and formatting, rounding. Parses never throw: invalid
// text gives 0, 0.0 or false.
#pragma once

#include <cstdint>

#include "common/types.h"

namespace jwwkit {

// The whole text must be an integer: leading blanks (U+0020), an optional sign,
// then decimal digits or hexadecimal digits after "$", "x", "X", "0x" or "0X";
// nothing may follow, and the value must fit 32 bits signed. Otherwise 0.
int32_t StrToIntZ(UStringView s);
// Leading blanks, optional sign, digits with an optional "." fraction, optional
// exponent; "." whatever the locale; nothing may follow. Otherwise 0.0.
double StrToFloatZ(UStringView s);
// True exactly when StrUpper(s) is one of T, TR, TRU, TRUE, 1, full-width 1,
// the white circle, ON, and the two kanji for "true" and "correct".
bool StrToBool(UStringView s);

UString IntToStr(int64_t n);
// General format: at most 15 significant digits, "." separator, no trailing
// zeros; exponent form ("1.5E20", "1E-6") when the decimal exponent is below -5
// or at least 15.
UString FloatToStrG(double x);
// The shortest text in FloatToStrG's form that StrToFloatZ reads back as the
// same single-precision value ("0.1" for 0.1f, not "0.100000001490116").
UString SingleToStrG(float x);

bool IsFinite(double x);
// sign(x) * trunc(|x| / 1e-12 + 0.5) * 1e-12 (and the same with 1e-14).
double RoundE12(double x);
double RoundE14(double x);
// Rounds x to n decimals (n 1..9, otherwise 0): mode 0 truncates, mode 1 rounds
// away from zero, any other mode rounds half away from zero.
double RoundDigits(int32_t n, int32_t mode, double x);

void SwapInt(int32_t& a, int32_t& b);
void SwapReal(double& a, double& b);

}  // namespace jwwkit
