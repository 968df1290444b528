/*
 * Tests cOsMappedFile, which maps a whole file into memory and exposes it through Data and Size.
 */
#include "platform/os/OsMappedFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(OsMappedFile, MapsEveryByteOfTheFile)
{
    TempDir dir;
    // Byte i holds i * 7 cut to a char, so the bytes vary and a wrong offset or a short map shows
    // as a mismatch.
    std::string bytes(10000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    dir.Write("sub/archive", bytes);
    cOsMappedFile mapped;
    // The content's Windows-style separators name the same file.
    ASSERT_TRUE(mapped.Map(dir.Str() + "\\sub\\archive"));
    ASSERT_EQ(mapped.Size(), 10000u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mapped.Data()), mapped.Size()), bytes);
}

TEST(OsMappedFile, MissingOrEmptyFilesMapNothing)
{
    TempDir dir;
    dir.Write("empty", "");
    dir.Write("one", "1");
    // A missing file, an empty file and a directory must all fail to map, leaving a null Data and
    // a Size of 0.
    for (const std::string& path : {dir.Str() + "/missing", dir.Str() + "/empty", dir.Str()})
    {
        SCOPED_TRACE(path);
        cOsMappedFile mapped;
        EXPECT_FALSE(mapped.Map(path));
        EXPECT_EQ(mapped.Data(), nullptr);
        EXPECT_EQ(mapped.Size(), 0u);
    }
    // A failed map leaves nothing of an earlier one.
    cOsMappedFile mapped;
    ASSERT_TRUE(mapped.Map(dir.Str() + "/one"));
    // Mapping again after a success and failing drops the earlier mapping instead of keeping it.
    EXPECT_FALSE(mapped.Map(dir.Str() + "/missing"));
    EXPECT_EQ(mapped.Data(), nullptr);
    EXPECT_EQ(mapped.Size(), 0u);
}

} // namespace
