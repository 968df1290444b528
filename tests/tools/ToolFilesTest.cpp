/*
 * Checks ReadFileBytes against files written into a scratch directory: every size around its block
 * must come back byte for byte, and a missing file must give false.
 */
#include "tests/support/TempDir.h"
#include "tools/common/ToolFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Files around the reader's block of 64 KiB: empty, shorter, exactly one, one byte more and several.
TEST(ToolFiles, ReadFileBytesGivesEveryByteOfTheFile)
{
    TempDir scratch;
    for (const size_t size : {size_t(0), size_t(1), size_t(65535), size_t(65536), size_t(65537), size_t(200003)})
    {
        std::string written(size, '\0');
        for (size_t i = 0; i < size; ++i)
            written[i] = char((i * 7 + i / 251) & 0xff);
        const std::string path = scratch.Write("bytes_" + std::to_string(size), written).string();
        // Starts non-empty, so the test also shows the reader replaces earlier contents instead of
        // appending to them.
        std::vector<uint8_t> read{1, 2, 3};
        ASSERT_TRUE(ReadFileBytes(path, read)) << size;
        EXPECT_EQ(std::string(read.begin(), read.end()), written) << size;
    }
}

TEST(ToolFiles, ReadFileBytesRefusesAMissingFile)
{
    TempDir scratch;
    std::vector<uint8_t> read;
    EXPECT_FALSE(ReadFileBytes((scratch.Path() / "missing").string(), read));
}
} // namespace
