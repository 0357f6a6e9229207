// Time values and their two text forms. A TimeValue is seconds, signed; hours and minutes
// exist only in text. Reading never fails (what cannot be read counts 0); showing fails only
// at the Overflow limit.
#pragma once

#include <cstddef>

namespace calc {

using TimeValue = double;

// At or above this many seconds a value is shown as "Overflow" instead.
constexpr TimeValue kOverflowLimit = 1e8;
// DisplayText's room: 127 characters and the terminator.
constexpr std::size_t kDisplayTextSize = 128;

// ‹1:30:15.5› → 5415.5. Colons split the text into pieces weighted 3600, 60, 1 from the left
// (as many of those as there are pieces, the last always 1); a fourth piece and any after it
// count nothing. A fraction field with its own minus sign, as the Display shows negative
// values (‹:-1.-50›, ‹0.-500000›), reads as hundredths or millionths: every text FormatValue
// writes reads back to the value it shows.
TimeValue ParseTimeText(const char* text);

// x rounded half away from zero to n decimal places; valid while x * 10^n fits 32 bits.
double RoundToPlaces(double x, int n);

// Writes x into `out` (room for kDisplayTextSize bytes) in time form (h:mm:ss.cc) or in
// decimal form. Returns false, with "Overflow" in `out`, when x is at or above the limit or
// its whole seconds do not fit a signed 32-bit number.
bool FormatValue(TimeValue x, bool asTime, char* out);

// Whether FormatValue(x, asTime, ...) shows x, that is returns true, without writing it.
bool CanShowValue(TimeValue x, bool asTime);

}  // namespace calc
