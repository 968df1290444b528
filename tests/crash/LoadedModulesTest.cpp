/*
 * Tests the crash code's listing of loaded modules: a zero-capacity call only counts them, a
 * second call fills a buffer, and a too-small buffer fails with ENOBUFS while still reporting the
 * full count. It also checks listing another process by id, the ENOENT failure for an unknown
 * process, looking up the module that holds an address, and base names taken from paths.
 */
#include "platform/crash/LoadedModules.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Scans only the first count entries, because the vector may hold unused trailing slots.
bool HasModuleNamed(const std::vector<cLoadedModule>& modules, size_t count, const std::string& baseName)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (ModuleBaseName(modules[i].path) == baseName)
            return true;
    }
    return false;
}

TEST(LoadedModules, CapacityZeroOnlyCounts)
{
    size_t count = 0;
    ASSERT_TRUE(ListLoadedModules(0, 0, nullptr, count));
    EXPECT_GT(count, 2u);
}

TEST(LoadedModules, ListsTheProgramAndItsLibraries)
{
    size_t count = 0;
    ASSERT_TRUE(ListLoadedModules(0, 0, nullptr, count));
    // Sixteen spare slots give room beyond the counted total, and listed must still equal the
    // count rather than the capacity.
    std::vector<cLoadedModule> modules(count + 16);
    size_t listed = 0;
    ASSERT_TRUE(ListLoadedModules(0, modules.size(), modules.data(), listed));
    EXPECT_EQ(listed, count);
    EXPECT_TRUE(HasModuleNamed(modules, listed, "crash_tests"));
    bool hasLibc = false;
    for (size_t i = 0; i < listed; ++i)
    {
        // rfind from position 0 is a prefix test, so "libc.so.6" matches.
        hasLibc = hasLibc || std::string(ModuleBaseName(modules[i].path)).rfind("libc.so", 0) == 0;
        EXPECT_EQ(modules[i].path[0], '/');
        EXPECT_NE(modules[i].base, 0u);
    }
    EXPECT_TRUE(hasLibc);
}

TEST(LoadedModules, TooSmallCapacityFailsWithInsufficientBuffer)
{
    std::vector<cLoadedModule> modules(2);
    size_t count = 0;
    errno = 0;
    // With capacity 2 the call fails, yet it still reports the full count and fills the first
    // slot.
    EXPECT_FALSE(ListLoadedModules(0, 2, modules.data(), count));
    EXPECT_EQ(errno, ENOBUFS);
    EXPECT_GT(count, 2u);
    EXPECT_NE(modules[0].path[0], '\0');
}

TEST(LoadedModules, AnotherProcessByItsId)
{
    size_t own = 0;
    size_t byId = 0;
    ASSERT_TRUE(ListLoadedModules(0, 0, nullptr, own));
    ASSERT_TRUE(ListLoadedModules(::getpid(), 0, nullptr, byId));
    EXPECT_EQ(own, byId);
}

TEST(LoadedModules, UnknownProcessFailsWithTheSystemError)
{
    // Starting at 7 lets the check below prove that a failed call resets count to zero.
    size_t count = 7;
    errno = 0;
    EXPECT_FALSE(ListLoadedModules(0x7FFFFFF0, 0, nullptr, count));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(count, 0u);
}

TEST(LoadedModules, AddressLookupFindsTheHoldingModule)
{
    ASSERT_TRUE(RefreshModuleTable());
    const cLoadedModule* own = FindModuleByAddress(reinterpret_cast<uint64_t>(&HasModuleNamed));
    ASSERT_NE(own, nullptr);
    EXPECT_STREQ(ModuleBaseName(own->path), "crash_tests");
    // Address 0x10 lies in no module, so the lookup returns null.
    EXPECT_EQ(FindModuleByAddress(0x10), nullptr);
    EXPECT_STREQ(ModuleBaseName(MainModulePath()), "crash_tests");
}

TEST(LoadedModules, BaseNameTakesThePartAfterEitherSeparator)
{
    EXPECT_STREQ(ModuleBaseName("/usr/lib/libc.so.6"), "libc.so.6");
    // A backslash also splits the path; a name with no separator, or an empty one, comes back
    // unchanged.
    EXPECT_STREQ(ModuleBaseName("C:\\game\\fmb.exe"), "fmb.exe");
    EXPECT_STREQ(ModuleBaseName("plain"), "plain");
    EXPECT_STREQ(ModuleBaseName(""), "");
}

} // namespace
