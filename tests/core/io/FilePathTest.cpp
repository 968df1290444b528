/*
 * Checks that cFilePath splits a path into extension, folder, base name and path without
 * extension. A forward slash and a backslash both count as separators, and only the last dot after
 * the last separator starts an extension. Extensions come back lower case without the dot. When
 * there is no folder, the path without extension gains a leading "/": "readme" gives "/readme" and
 * "" gives "/".
 */
#include "engine/core/io/cFilePath.h"

#include <gtest/gtest.h>

namespace {

// One row per path: the input followed by each expected piece.
struct PathCase
{
    const char* path;
    const char* extension;
    const char* folder;
    const char* baseName;
    const char* withoutExtension;
};

TEST(FilePath, SplitsWithEitherSeparator)
{
    const PathCase cases[] = {
        {"data\\ui\\Button.PNG", "png", "data\\ui", "Button", "data\\ui\\Button"},
        {"data/ui/Button.PNG", "png", "data/ui", "Button", "data/ui/Button"},
        {"readme", "", "", "readme", "/readme"},
        {"a.b\\c", "", "a.b", "c", "a.b\\c"},
        {"a.b/c.tar.GZ", "gz", "a.b", "c.tar", "a.b/c.tar"},
        {"mixed/dir\\x.Lua", "lua", "mixed/dir", "x", "mixed/dir\\x"},
        {"/abs/file.", "", "/abs", "file", "/abs/file"},
        {".hidden", "hidden", "", "", "/"},
        {"", "", "", "", "/"},
    };
    for (const auto& c : cases)
    {
        const cFilePath path(c.path);
        // The full path is returned unchanged, whatever its separators.
        EXPECT_EQ(path.GetFullPath(), c.path);
        EXPECT_EQ(path.GetExtension(), c.extension) << c.path;
        EXPECT_EQ(path.GetFolder(), c.folder) << c.path;
        EXPECT_EQ(path.GetBaseName(), c.baseName) << c.path;
        EXPECT_EQ(path.GetPathWithoutExtension(), c.withoutExtension) << c.path;
    }
}

} // namespace
