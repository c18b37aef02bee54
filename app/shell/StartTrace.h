#pragma once
// The start-up trace: with TINTONIA_START_TRACE set in the environment, each step of the
// start is written to standard error with the milliseconds since the process began (as the
// system counts it, to 10 ms) and since main() was entered. Without it, nothing is done.

// Remembers the time main() was entered; the first call of StartTrace does it otherwise.
void StartTraceBegin();
void StartTrace(const char* step);
