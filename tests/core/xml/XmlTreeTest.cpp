/*
 * Tests the binary tree format of WriteXmlTree and ReadXmlTree. Each element is written as its
 * name and value as length-prefixed texts, then an attribute count with name and value pairs, then
 * a child count followed by each child's record. The reader is checked for exact round trips and
 * for stopping at the record's end. It is also checked for failing on damaged or too deep input
 * without touching the target element or the offset.
 */
#include "engine/core/xml/XmlTree.h"
#include "engine/core/xml/cXmlNode.h"
#include "engine/core/xml/cXmlParser.h"
#include "tests/core/xml/XmlTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Four bytes, lowest first: 1 becomes 01 00 00 00.
std::string U32(uint32_t value)
{
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

std::string Text(const std::string& text)
{
    return U32(static_cast<uint32_t>(text.size())) + text;
}

TEST(XmlTree, LayoutOfOneRecord)
{
    cXmlNode root("r");
    root.value = " v\n";
    root.AddAttribute("k")->value = "&";
    root.CreateChild("c");
    std::string bytes;
    WriteXmlTree(bytes, root);
    const std::string expected = Text("r") + Text(" v\n") + U32(1) + Text("k") + Text("&") + U32(1) + Text("c") +
                                 Text("") + U32(0) + U32(0);
    EXPECT_EQ(bytes, expected);
}

TEST(XmlTree, RoundTripsGeneratedTrees)
{
    for (uint32_t seed = 1; seed <= 40; ++seed)
    {
        cXmlNode root;
        BuildRandomXml(root, seed, 5, 4);
        std::string bytes;
        WriteXmlTree(bytes, root);
        // Trailing bytes show that reading stops at the record's end and leaves offset just before
        // them.
        bytes += "tail";
        cXmlNode read;
        size_t offset = 0;
        ASSERT_TRUE(ReadXmlTree(bytes, offset, read)) << seed;
        EXPECT_EQ(DumpXml(read), DumpXml(root)) << seed;
        EXPECT_EQ(offset, bytes.size() - 4) << seed;
    }
}

TEST(XmlTree, NegativeCountsMeanNone)
{
    // Both counts have the top bit set, so read as signed they are negative and mean no attributes
    // and no children.
    const std::string bytes = Text("r") + Text("") + U32(0xFFFFFFFF) + U32(0x80000000);
    cXmlNode read;
    size_t offset = 0;
    ASSERT_TRUE(ReadXmlTree(bytes, offset, read));
    EXPECT_EQ(DumpXml(read), "'r'");
    EXPECT_EQ(offset, bytes.size());
}

TEST(XmlTree, DamagedRecordsFailAndLeaveTheElement)
{
    cXmlNode root("r");
    root.AddAttribute("a")->value = "1";
    root.CreateChild("c")->CreateChild("d");
    std::string good;
    WriteXmlTree(good, root);

    struct Case
    {
        const char* label;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"cut inside a length", good.substr(0, 2)},
        {"cut at every later byte", good.substr(0, good.size() - 1)},
        {"huge name length", U32(0xFFFFFFF0) + "r"},
        {"name longer than the bytes left", U32(10) + "abc"},
        {"huge attribute count", Text("r") + Text("") + U32(0x7FFFFFFF) + Text("a") + Text("b")},
        {"huge child count", Text("r") + Text("") + U32(0) + U32(0x10000000) + std::string(64, '\0')},
    };
    for (const auto& c : cases)
    {
        cXmlNode read("before");
        size_t offset = 0;
        EXPECT_FALSE(ReadXmlTree(c.bytes, offset, read)) << c.label;
        // A failed read leaves the element as it was and the offset at zero, even after part of
        // the record was read.
        EXPECT_EQ(DumpXml(read), "'before'") << c.label;
        EXPECT_EQ(offset, 0u) << c.label;
    }
    for (size_t cut = 0; cut < good.size(); ++cut)
    {
        cXmlNode read;
        size_t offset = 0;
        EXPECT_FALSE(ReadXmlTree(good.substr(0, cut), offset, read)) << cut;
    }
}

TEST(XmlTree, OffsetBeyondTheBytesFails)
{
    cXmlNode read;
    size_t offset = 9;
    EXPECT_FALSE(ReadXmlTree("abc", offset, read));
}

// Every record but the last declares one child, so the chain nests depth elements.
std::string Chain(int depth)
{
    std::string bytes;
    for (int i = 0; i < depth; ++i)
        bytes += Text("n") + Text("") + U32(0) + U32(i + 1 < depth ? 1 : 0);
    return bytes;
}

TEST(XmlTree, NestingLimit)
{
    cXmlNode deep;
    size_t offset = 0;
    EXPECT_TRUE(ReadXmlTree(Chain(cXmlParser::kMaxDepth), offset, deep));
    cXmlNode tooDeep;
    offset = 0;
    EXPECT_FALSE(ReadXmlTree(Chain(cXmlParser::kMaxDepth + 1), offset, tooDeep));
    EXPECT_EQ(tooDeep.firstChild, nullptr);
}

TEST(XmlTree, AppendsToTheGivenElement)
{
    cXmlNode source("s");
    source.AddAttribute("a");
    source.CreateChild("c");
    std::string bytes;
    WriteXmlTree(bytes, source);
    cXmlNode target("t");
    target.CreateChild("existing");
    size_t offset = 0;
    ASSERT_TRUE(ReadXmlTree(bytes, offset, target));
    // The record's name replaces the target's, and its attribute and child are added after what
    // the target already had.
    EXPECT_EQ(DumpXml(target), "'s'['a'=''](\'existing\' \'c\')");
    EXPECT_EQ(target.firstChild->next->parent, &target);
}

} // namespace
