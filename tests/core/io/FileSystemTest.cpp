/*
 * Tests the engine's file helpers against real folders on disk: the wildcard file finder, the
 * stack of current folders, folder creation, file removal and moving, atomic writes, the per-user
 * data folder and executable folder lookups, the time text, the shell opener and path joining. The
 * fixture saves the current folder and XDG_DATA_HOME in SetUp and puts them back in TearDown, so a
 * test that changes either leaves nothing behind for the next test. Each test gets its own m_dir
 * to write files into. Finder tests push m_dir as the current folder before building a
 * cFileFinder, because a relative mask is searched at construction, and pop it afterwards.
 * Shell-open tests install a recording script with SetShellOpenProgram and set "xdg-open" back at
 * the end.
 */
#include "engine/core/io/FileSystem.h"
#include "engine/core/io/cFileFinder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Keeps the process's current folder and one environment variable as they were.
class FileSystemTest : public testing::Test
{
protected:
    // getenv returns null when the variable is unset, so m_dataHome stays empty and TearDown
    // unsets the variable instead of setting it to an empty value.
    void SetUp() override
    {
        m_cwd = fs::current_path();
        if (const char* value = std::getenv("XDG_DATA_HOME"))
            m_dataHome = value;
    }
    void TearDown() override
    {
        // TearDown runs even when a test fails between a push and its pop, so the next test still
        // starts in the original folder.
        fs::current_path(m_cwd);
        if (m_dataHome)
            setenv("XDG_DATA_HOME", m_dataHome->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

    // Protected so that test bodies can write and read files through it.
    TempDir m_dir;

private:
    fs::path m_cwd;
    // An empty optional means XDG_DATA_HOME was unset when the test began.
    std::optional<std::string> m_dataHome;
};

// Takes the vector by value and sorts the copy, so comparisons do not depend on the order in which
// the folder listing returns entries.
std::vector<std::string> Sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// Collects GetFullPath of each found file; without the full-path flag these are bare names, as the
// tests below expect.
std::vector<std::string> FileNames(const cFileFinder& finder)
{
    std::vector<std::string> names;
    for (const auto& file : finder.GetFiles())
        names.push_back(file.GetFullPath());
    return Sorted(names);
}

using FileFinderTest = FileSystemTest;

// A folder whose name matches the mask is reported by GetFolders and not by GetFiles, and
// other.xml does not match "*.txt". The results stay readable after the pop because the search ran
// in the constructor.
TEST_F(FileFinderTest, SeparatesFilesFromFolders)
{
    m_dir.Write("x_0.txt", "");
    fs::create_directory(m_dir.Path() / "notes.txt");
    m_dir.Write("other.xml", "");
    PushCurrentDirectory(m_dir.Str());
    cFileFinder finder("*.txt");
    PopCurrentDirectory();
    EXPECT_EQ(FileNames(finder), (std::vector<std::string>{"x_0.txt"}));
    EXPECT_EQ(finder.GetFolders(), (std::vector<std::string>{"notes.txt"}));
    EXPECT_TRUE(finder.HasFound());
}

// One mask and the sorted file names it must find in the shared test folder.
struct MaskCase
{
    const char* mask;
    std::vector<std::string> files;
};

// Windows-style masks: matching ignores case, "*.*" also matches names without a dot such as
// readme, "*." matches only names without a dot, and "?" stands for exactly one character. The
// folder "sub" must never appear among the files.
TEST_F(FileFinderTest, WindowsMaskRules)
{
    for (const char* name : {"readme", "Data.RES", "mydata_1.dat", "a.b.c", "x.txt", "xy.txt"})
        m_dir.Write(name, "");
    fs::create_directory(m_dir.Path() / "sub");
    const MaskCase cases[] = {
        {"*.*", {"Data.RES", "a.b.c", "mydata_1.dat", "readme", "x.txt", "xy.txt"}},
        {"*", {"Data.RES", "a.b.c", "mydata_1.dat", "readme", "x.txt", "xy.txt"}},
        {"*data*", {"Data.RES", "mydata_1.dat"}},
        {"DATA.res", {"Data.RES"}},
        {"?.txt", {"x.txt"}},
        {"??.TXT", {"xy.txt"}},
        {"*.", {"readme"}},
        {"read*.*", {"readme"}},
        {"*.c", {"a.b.c"}},
        {"nothing*", {}},
    };
    // One push serves every case, because each finder searches when it is constructed.
    PushCurrentDirectory(m_dir.Str());
    for (const auto& c : cases)
    {
        const cFileFinder finder(c.mask);
        // Streaming the mask into the failure message names the case that failed.
        EXPECT_EQ(FileNames(finder), Sorted(c.files)) << c.mask;
    }
    PopCurrentDirectory();
}

// The folder part of a mask is searched whether it uses backslashes or slashes, but the found
// names come back without that folder. An absolute mask works without any push.
TEST_F(FileFinderTest, MaskFolderPartIsSearchedButNotPrefixed)
{
    m_dir.Write("data/ui/a.xml", "");
    m_dir.Write("data/ui/b.png", "");
    PushCurrentDirectory(m_dir.Str());
    EXPECT_EQ(FileNames(cFileFinder("data\\ui\\*.xml")), (std::vector<std::string>{"a.xml"}));
    EXPECT_EQ(FileNames(cFileFinder("data/ui/*.xml")), (std::vector<std::string>{"a.xml"}));
    PopCurrentDirectory();
    EXPECT_EQ(FileNames(cFileFinder(m_dir.Str() + "/data/ui/*.png")), (std::vector<std::string>{"b.png"}));
}

// Passing true asks for full paths. The expected value uses the canonical form of m_dir, because
// the finder's prefix is the resolved current folder. GetExtension gives the extension without its
// dot.
TEST_F(FileFinderTest, FullPathsPrefixCurrentFolder)
{
    m_dir.Write("f.txt", "");
    PushCurrentDirectory(m_dir.Str());
    const cFileFinder finder("*.txt", true);
    PopCurrentDirectory();
    ASSERT_EQ(finder.GetFiles().size(), 1u);
    const std::string expected = fs::canonical(m_dir.Path()).string() + "/f.txt";
    EXPECT_EQ(finder.GetFiles()[0].GetFullPath(), expected);
    EXPECT_EQ(finder.GetFiles()[0].GetExtension(), "txt");
}

// A missing folder is not an error; it simply finds nothing. Calling Find again repeats the
// search, so a file written after construction is then picked up.
TEST_F(FileFinderTest, MissingFolderFindsNothingAndFindRepeats)
{
    cFileFinder missing(m_dir.Str() + "/none/*.*");
    EXPECT_FALSE(missing.HasFound());
    cFileFinder finder(m_dir.Str() + "/*.log");
    EXPECT_FALSE(finder.HasFound());
    m_dir.Write("new.log", "");
    finder.Find();
    EXPECT_EQ(FileNames(finder), (std::vector<std::string>{"new.log"}));
}

// The target is canonical because GetCurrentDirectoryPath reports the resolved folder. After the
// balanced push and pop the stack is empty again, which sets up the unmatched pop below.
TEST_F(FileSystemTest, FolderStack)
{
    const std::string start = GetCurrentDirectoryPath();
    const std::string target = fs::canonical(m_dir.Path()).string();
    PushCurrentDirectory(m_dir.Str());
    EXPECT_EQ(GetCurrentDirectoryPath(), target);
    PopCurrentDirectory();
    EXPECT_EQ(GetCurrentDirectoryPath(), start);
    // An unmatched pop leaves the folder as it is.
    SetCurrentDirectoryPath(m_dir.Str());
    PopCurrentDirectory();
    EXPECT_EQ(GetCurrentDirectoryPath(), target);
}

// Every missing level is created. A folder that already exists counts as success. Backslashes and
// a trailing separator are accepted, and an empty path returns true.
TEST_F(FileSystemTest, CreateDirectoryPathMakesMissingParents)
{
    const std::string path = m_dir.Str() + "/one/two";
    EXPECT_TRUE(CreateDirectoryPath(path));
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_TRUE(CreateDirectoryPath(path)); // exists already
    EXPECT_TRUE(CreateDirectoryPath(m_dir.Str() + "\\three\\four\\"));
    EXPECT_TRUE(fs::is_directory(m_dir.Path() / "three" / "four"));
    EXPECT_TRUE(CreateDirectoryPath(""));
}

// A regular file in the way fails both as the target itself and as a parent. The file's content is
// left untouched.
TEST_F(FileSystemTest, CreateDirectoryPathFailsOnFile)
{
    m_dir.Write("file", "x");
    EXPECT_FALSE(CreateDirectoryPath(m_dir.Str() + "/file"));
    EXPECT_FALSE(CreateDirectoryPath(m_dir.Str() + "/file/below"));
    EXPECT_EQ(m_dir.Read("file"), "x");
}

// The second call removes a file that is already gone; the test only requires that it returns
// quietly.
TEST_F(FileSystemTest, RemoveFile)
{
    m_dir.Write("gone.txt", "x");
    RemoveFile(m_dir.Str() + "/gone.txt");
    EXPECT_FALSE(fs::exists(m_dir.Path() / "gone.txt"));
    RemoveFile(m_dir.Str() + "/gone.txt"); // silently nothing
}

// An existing target is replaced by the source's content, and the source is removed.
TEST_F(FileSystemTest, MoveReplacesExistingTarget)
{
    m_dir.Write("from.txt", "new");
    m_dir.Write("to.txt", "old");
    EXPECT_TRUE(MoveFileByCopy(m_dir.Str() + "/from.txt", m_dir.Str() + "/to.txt"));
    EXPECT_EQ(m_dir.Read("to.txt"), "new");
    EXPECT_FALSE(fs::exists(m_dir.Path() / "from.txt"));
}

// None of the three failing moves may leave a partial target or a temporary file. The listing loop
// checks that only from.txt and busy remain.
TEST_F(FileSystemTest, FailedMoveKeepsSource)
{
    m_dir.Write("from.txt", "keep me");
    fs::create_directory(m_dir.Path() / "busy");
    m_dir.Write("busy/inside", "");
    // A folder in the way and a missing target folder both defeat rename and copy.
    EXPECT_FALSE(MoveFileByCopy(m_dir.Str() + "/from.txt", m_dir.Str() + "/busy"));
    EXPECT_FALSE(MoveFileByCopy(m_dir.Str() + "/from.txt", m_dir.Str() + "/none/to.txt"));
    EXPECT_FALSE(MoveFileByCopy(m_dir.Str() + "/missing.txt", m_dir.Str() + "/to.txt"));
    EXPECT_EQ(m_dir.Read("from.txt"), "keep me");
    EXPECT_FALSE(fs::exists(m_dir.Path() / "to.txt"));
    for (const auto& entry : fs::directory_iterator(m_dir.Path()))
        EXPECT_TRUE(entry.path().filename() == "from.txt" || entry.path().filename() == "busy") << entry.path();
}

// A rename cannot cross file systems, so this exercises the copy-then-delete path. The test is
// skipped when /dev/shm is missing or sits on the same device (equal st_dev). The process id keeps
// the target name unique per run.
TEST_F(FileSystemTest, MoveAcrossFileSystemsCopiesThenDeletes)
{
    struct stat here {}, there {};
    if (::stat(m_dir.Str().c_str(), &here) != 0 || ::stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "needs a second file system at /dev/shm";
    m_dir.Write("from.bin", "across");
    const std::string target = "/dev/shm/fm_move_" + std::to_string(::getpid());
    EXPECT_TRUE(MoveFileByCopy(m_dir.Str() + "/from.bin", target));
    EXPECT_FALSE(fs::exists(m_dir.Path() / "from.bin"));
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "across");
    fs::remove(target);
}

// chmod to 0600 before the second write checks that the replacement keeps the old file's mode. The
// length-12 string keeps the bytes after the embedded NUL, proving the whole buffer is written. A
// listing of exactly one entry shows that no temporary file is left behind.
TEST_F(FileSystemTest, WriteFileAtomicallyReplacesContent)
{
    const std::string path = m_dir.Str() + "/profiles.data";
    EXPECT_TRUE(WriteFileAtomically(path, "first"));
    EXPECT_EQ(m_dir.Read("profiles.data"), "first");
    ::chmod(path.c_str(), 0600);
    EXPECT_TRUE(WriteFileAtomically(path, std::string("second\0bytes", 12)));
    EXPECT_EQ(m_dir.Read("profiles.data"), std::string("second\0bytes", 12));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u); // the old file's permissions carry over
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir.Path()), fs::directory_iterator()), 1);
}

// The target path is a folder, so the write must fail, report the path on stderr, leave the
// folder's file alone and leave no temporary file; one entry is the config.xml folder itself.
TEST_F(FileSystemTest, FailedAtomicWriteKeepsOldAndLeavesNoTemporary)
{
    fs::create_directory(m_dir.Path() / "config.xml");
    m_dir.Write("config.xml/keep", "old");
    CaptureStderr();
    EXPECT_FALSE(WriteFileAtomically(m_dir.Str() + "/config.xml", "new"));
    EXPECT_NE(GetCapturedStderr().find("Could not write file: " + m_dir.Str() + "/config.xml"), std::string::npos);
    EXPECT_EQ(m_dir.Read("config.xml/keep"), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir.Path()), fs::directory_iterator()), 1);

    // A missing parent folder fails as well; only the message prefix is checked here.
    CaptureStderr();
    EXPECT_FALSE(WriteFileAtomically(m_dir.Str() + "/missing/file", "new"));
    EXPECT_NE(GetCapturedStderr().find("Could not write file"), std::string::npos);
}

// An absolute XDG_DATA_HOME is returned as is and created when it is missing.
TEST_F(FileSystemTest, AppDataFolderFollowsXdgDataHome)
{
    const std::string dataHome = m_dir.Str() + "/xdg/data";
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    EXPECT_EQ(GetAppDataFolder(), dataHome);
    EXPECT_TRUE(fs::is_directory(dataHome)); // created when missing
}

// HOME is not covered by the fixture, so this test saves and restores it itself, right after the
// call and before any check. A relative XDG_DATA_HOME is ignored and the result falls back to HOME
// plus "/.local/share".
TEST_F(FileSystemTest, AppDataFolderFallsBackToHome)
{
    const char* home = std::getenv("HOME");
    const std::string savedHome = home ? home : "";
    setenv("HOME", m_dir.Str().c_str(), 1);
    setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    const std::string folder = GetAppDataFolder();
    if (home)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
    EXPECT_EQ(folder, m_dir.Str() + "/.local/share");
    EXPECT_TRUE(fs::is_directory(folder));
}

// The result has no trailing slash, and the folder must contain this test program, core_tests.
TEST_F(FileSystemTest, ExecutableFolderHoldsThisProgram)
{
    const std::string folder = GetExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '/');
    EXPECT_TRUE(fs::exists(fs::path(folder) / "core_tests"));
}

// The ctime layout "Www Mmm dd hh:mm:ss yyyy" plus a newline gives 3+1+3+1+2+1+8+1+4+1 = 25
// characters. The day is padded with a space, which is why the regex allows " " before the second
// digit.
TEST_F(FileSystemTest, CurrentTimeStringHasCtimeForm)
{
    const std::string text = CurrentTimeString();
    EXPECT_EQ(text.size(), 25u);
    EXPECT_TRUE(std::regex_match(text, std::regex("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 1-3][0-9] "
                                                  "[0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}\n")))
        << text;
}

// A stand-in opener that records its arguments, one per line.
std::string MakeRecorder(const TempDir& dir)
{
    // The script appends each argument it receives as its own line to opened.txt. chmod 0755 makes
    // it runnable, and the function returns the log path for the test to read.
    const std::string log = dir.Str() + "/opened.txt";
    const std::string script = dir.Write("recorder.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" +
                                                             log + "'; done\n")
                                   .string();
    ::chmod(script.c_str(), 0755);
    SetShellOpenProgram(script);
    return log;
}

// Polls up to 500 times at 10 ms, about five seconds, so the test does not depend on the opener
// having finished when ShellOpen returns. file_size with an error_code returns the largest value
// on failure, which would pass the size test on its own, hence the !error check. Whatever is in
// the file is returned, even after a timeout.
std::string WaitForFile(const std::string& path, size_t minSize)
{
    for (int i = 0; i < 500; ++i)
    {
        std::error_code error;
        if (fs::file_size(path, error) >= minSize && !error)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The address holds a space, a semicolon and quotes. It must reach the program as exactly one
// argument, one log line with its newline, hence size + 1. The touch command must not run, as it
// would if a shell interpreted the text.
TEST_F(FileSystemTest, ShellOpenPassesOneArgumentWithoutShell)
{
    const std::string log = MakeRecorder(m_dir);
    const std::string address = "https://example.org/a b;touch '" + m_dir.Str() + "/pwned'";
    EXPECT_TRUE(ShellOpen(address));
    EXPECT_EQ(WaitForFile(log, address.size() + 1), address + "\n");
    EXPECT_FALSE(fs::exists(m_dir.Path() / "pwned"));
    SetShellOpenProgram("xdg-open");
}

// A path to an existing local file is accepted and passed through unchanged.
TEST_F(FileSystemTest, ShellOpenOfExistingFile)
{
    const std::string log = MakeRecorder(m_dir);
    const std::string document = m_dir.Write("readme.txt", "x").string();
    EXPECT_TRUE(ShellOpen(document));
    EXPECT_EQ(WaitForFile(log, document.size() + 1), document + "\n");
    SetShellOpenProgram("xdg-open");
}

// A file: URL, a javascript: scheme, a leading dash, an empty string and a path that does not
// exist are each refused with "Refusing to open". The log file never appearing shows the program
// was never started.
TEST_F(FileSystemTest, ShellOpenRefusesOtherTargets)
{
    const std::string log = MakeRecorder(m_dir);
    for (const std::string target : {"file:///etc/passwd", "javascript:alert(1)", "--help", "", "/no/such/file"})
    {
        CaptureStderr();
        EXPECT_FALSE(ShellOpen(target)) << target;
        EXPECT_NE(GetCapturedStderr().find("Refusing to open"), std::string::npos) << target;
    }
    EXPECT_FALSE(fs::exists(log));
    SetShellOpenProgram("xdg-open");
}

// A separator is added only when the folder does not already end in one. An empty folder yields
// the bare name, and an empty name leaves the folder with a trailing separator.
TEST(FileSystemPaths, JoinPathAddsOneSeparator)
{
    struct Case
    {
        const char* folder;
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/game", "game.xml", "/data/game/game.xml"},
        {"/data/game/", "game.xml", "/data/game/game.xml"},
        // A folder the configuration wrote in the other style keeps its own separator.
        {"C:\\Users\\", "log_0.txt", "C:\\Users\\log_0.txt"},
        // No folder: the name alone, relative to the current folder.
        {"", "profiles.data", "profiles.data"},
        {"/", "tmp", "/tmp"},
        {"saves", "", "saves/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinPath(c.folder, c.name), c.expected) << c.folder << " + " << c.name;
}

} // namespace
