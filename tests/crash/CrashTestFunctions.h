#pragma once

// Functions the crash tests fault in or point at. They have external linkage, so the exported symbol table names
// them in crash texts.
void CrashTestNullWrite();
void CrashTestDivideByZero();
int CrashTestRecurse(int depth);
void CrashTestAbort();
void CrashTestMarkerA();
void CrashTestMarkerB();
// Calls fault: a named frame the stack walk must climb to.
void CrashTestCall(void (*fault)());
