#pragma once

#include <string>

struct cStartParams;

// The program entry's rules, kept out of main() so they can be run on test folders: the working folder, the
// "-loc" language, the game's main function, the optional beta address and the teardown of the singletons.

using GameMainFunction = int (*)(const cStartParams& params);

// Runs the whole entry with the given command line (without the program name) and returns the exit code.
int RunProgramEntry(const std::string& commandLine, GameMainFunction gameMain);

// Turns program arguments (without the program name) into one command-line text: a token holding a blank is
// quoted, so splitting the text gives the arguments back.
std::string JoinCommandLine(int count, const char* const* arguments);

// Stays in the current folder when it holds something matching "*data*" or "resources.dat"; otherwise moves to
// the executable's folder.
void ChooseWorkingFolder();
// The token after the first "-loc" when it is a plain language code (letters, digits, "_", "-"); else empty.
std::string FindLanguageSwitch(const std::string& commandLine);

// The language for localized content: "en" unless a language was given and its "localization." folder exists,
// or it was forced.
std::string GetLanguage();
// Uses the language without checking for its folder (the engine's configuration names it).
void ForceLanguage(const std::string& language);
// Forgets the language and the forced flag (the entry's first step).
void ResetLanguage();

// Opens the http(s) address kept in "beta_url.txt" in the current folder, when that file exists.
void OpenBetaUrlFile();
