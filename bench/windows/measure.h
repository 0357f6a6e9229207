// What the Windows benchmark programs measure with, the floors and HourMill's alike: the clock,
// the process's private memory, and a queue run until it is empty. Declared without
// <windows.h>, which HourMill's own headers cannot stand beside.
#pragma once

namespace bench {

// Milliseconds from some fixed moment.
double Now();
// The bytes the process has committed for itself.
long long PrivateBytes();
// Dispatches every message queued for the thread.
void Drain();

}  // namespace bench
