#pragma once

struct cCrashContext;

// The game's crash reporting, built on platform/crash.

// Installs WriteCrashReport as the crash callback (run from a static initializer, before the program entry) and
// arranges for the handlers that were there before to come back at process exit. Returns true.
bool InstallCrashHandler();

// The crash callback: writes the crash lines ("==========CRASH==========", the date, the loaded modules, the
// fault, the registers and the stack) to the log file, to "crash_log_<date>-<time>.txt" in the log's folder and
// to the debug output. Returns 1: the process ends.
int WriteCrashReport(const cCrashContext* crash);

// Lists at most 250 loaded modules as "   0x<base> - <file>" lines (or the failure line), then an empty line,
// through the crash report's targets.
void LogLoadedModules();
