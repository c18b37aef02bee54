#pragma once
// The words for a system error number (errno), as strerror gives them, but safe
// to ask from any thread at once: every message the program shows for a failed
// system call comes from here.
#include <string>

std::string SystemErrorText(int err);
