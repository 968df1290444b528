#pragma once

// Functions the crash tests fault in or point at. They have external linkage, so the exported symbol table names
// them in crash texts.
void CrashTestNullWrite();
void CrashTestDivideByZero();
int CrashTestRecurse(int depth);
void CrashTestAbort();
// A call of a pure virtual function (made from the base's constructor, through another function).
void CrashTestPureVirtualCall();
// An exception that nothing catches: thrown by CrashTestThrow on a thread of its own (the test framework would
// catch it on the test's thread).
void CrashTestUncaughtException();
void CrashTestThrow();
void CrashTestMarkerA();
void CrashTestMarkerB();
// Calls fault: a named frame the stack walk must climb to.
void CrashTestCall(void (*fault)());
