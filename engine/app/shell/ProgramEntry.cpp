/*
 * Holds the start-up steps around the game's main function: choosing the working folder, reading
 * the "-loc" language from the command line, opening an optional beta address after a clean exit
 * and destroying the singletons. The language lives in one process-wide state. RunProgramEntry
 * resets and fills it, ForceLanguage overrides it and GetLanguage reads it. GetLanguage looks up
 * the language folder relative to the current folder, so its answer depends on ChooseWorkingFolder
 * having run first.
 */
#include "engine/app/shell/ProgramEntry.h"

#include "engine/app/shell/cStartParams.h"
#include "engine/core/io/FileSystem.h"
#include "engine/core/SingletoneBase.h"
#include "engine/core/text/StringEncoding.h"
#include "engine/core/io/cFileFinder.h"
#include "engine/core/io/cFileStream.h"
#include "engine/core/cLogger.h"
#include "platform/os/OsFileSystem.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kDefaultLanguage = "en";
constexpr const char* kLanguageSwitch = "-loc";
constexpr const char* kBetaUrlFile = "beta_url.txt";

// Written once on the main thread during start-up, before any thread that reads it exists.
struct LanguageState
{
    std::string language;
    bool forced = false;
};

LanguageState& Language()
{
    // Allocated and never freed, so the state stays usable even while static objects are being
    // destroyed.
    static auto* state = new LanguageState();
    return *state;
}

// The code becomes part of a folder mask ("localization." + code): wild cards, separators and dots would make
// it name other folders.
bool IsPlainLanguageCode(const std::string& code)
{
    // The lambda takes unsigned char, so bytes above 127 compare as plain values and are all
    // rejected.
    const auto plain = [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    };
    return !code.empty() && std::all_of(code.begin(), code.end(), plain);
}

bool IsWebAddress(const std::string& text)
{
    // This is a case-sensitive prefix test: rfind from position 0 can only match at the start.
    return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

} // namespace

int RunProgramEntry(const std::string& commandLine, GameMainFunction gameMain)
{
    // Resetting first keeps a language or forced flag from an earlier run in the same process out
    // of this one.
    ResetLanguage();
    cStartParams params;
    params.commandLine = commandLine;
    ChooseWorkingFolder();
    Language().language = FindLanguageSwitch(commandLine);
    const int result = gameMain(params);
    // Only an exit code of 0 opens the beta address.
    if (result == 0)
        OpenBetaUrlFile();
    SingletoneBase::DestroyAll();
    return result;
}

std::string JoinCommandLine(int count, const char* const* arguments)
{
    std::string text;
    for (int i = 0; i < count; ++i)
    {
        const std::string argument = arguments[i];
        // Empty arguments are dropped; for example {"a b", "", "c"} gives "\"a b\" c".
        if (argument.empty())
            continue;
        if (!text.empty())
            text += ' ';
        const bool hasBlank = argument.find_first_of(" \t\r\n") != std::string::npos;
        text += hasBlank ? "\"" + argument + "\"" : argument;
    }
    return text;
}

void ChooseWorkingFolder()
{
    if (cFileFinder("*data*").HasFound() || cFileFinder("resources.dat").HasFound())
        return;
    SetCurrentDirectoryPath(GetExecutableFolder());
}

std::string FindLanguageSwitch(const std::string& commandLine)
{
    if (commandLine.empty())
        return {};
    std::vector<std::string> tokens;
    SplitCommandLine(tokens, commandLine);
    const auto found = std::find(tokens.begin(), tokens.end(), kLanguageSwitch);
    // Only the first "-loc" is looked at, and a "-loc" with nothing after it gives no language.
    if (found == tokens.end() || found + 1 == tokens.end())
        return {};
    const std::string& code = *(found + 1);
    // For example "-loc de" gives "de", while "-loc ../x" logs a warning and gives nothing.
    if (!IsPlainLanguageCode(code))
    {
        LOG_WARNING("Ignoring the language \"%s\": only letters, digits, \"_\" and \"-\" are allowed", code.c_str());
        return {};
    }
    return code;
}

std::string GetLanguage()
{
    const LanguageState& state = Language();
    if (state.language.empty())
        return kDefaultLanguage;
    if (state.forced)
        return state.language;
    // The folder check runs on every call, so a language folder that appears or vanishes changes
    // the answer.
    return cFileFinder("localization." + state.language).HasFound() ? state.language : kDefaultLanguage;
}

void ForceLanguage(const std::string& language)
{
    Language().language = language;
    Language().forced = true;
}

void ResetLanguage()
{
    Language() = LanguageState();
}

void OpenBetaUrlFile()
{
    // The file is optional: its absence is no error and gets no log line.
    if (!OsIsFile(kBetaUrlFile))
        return;
    cFileStream file(kBetaUrlFile, cFileStream::MODE_OPEN_EXISTING, cFileStream::ACCESS_READ,
                     cFileStream::SHARE_READ);
    if (!file.IsOpen())
        return;
    const std::vector<uint8_t> bytes = file.ReadAll();
    // The file's bytes are taken as they are, with no decoding.
    std::string address(bytes.begin(), bytes.end());
    // Editors end the line; the address itself never holds a line break.
    while (!address.empty() && (address.back() == '\n' || address.back() == '\r'))
        address.pop_back();
    if (!IsWebAddress(address))
    {
        LOG_WARNING("\"%s\" holds no http(s) address; nothing is opened", kBetaUrlFile);
        return;
    }
    ShellOpen(address);
}
