/*
 * Tests that move XML documents through cStream types: file streams, memory streams and cSubStream
 * windows over a parent stream. Text documents are saved with Save and read either by
 * construction, which rewinds, or by Parse, which starts at the current position. WriteXmlTree and
 * ReadXmlTree use a separate binary form. Binary trees can follow each other in one stream, each
 * read consumes exactly one tree, and a failed read leaves the position unchanged.
 */
#include "engine/core/xml/XmlTree.h"
#include "engine/core/io/cFileStream.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/io/cSubStream.h"
#include "engine/core/xml/cXmlDocument.h"
#include "tests/core/xml/XmlTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Rewinds after writing so the reader under test starts at the first byte.
void Fill(cStream& stream, const std::string& bytes)
{
    stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.Seek(0, cStream::ORIGIN_BEGIN);
}

// sizeof(kConfig) counts the terminating NUL, hence the - 1 when it sets a window's length.
const char kConfig[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<config>\n"
                       "\t<item name=\"a\" value=\"1\"/>\n"
                       "\t<item name=\"b\" value=\"x&amp;y\"/>\n"
                       "</config>";

// The file first holds 500 bytes, more than the document needs. Its final content must equal
// SaveToString exactly, so Save must cut off the old tail.
TEST(XmlStream, SaveAndLoadThroughAFile)
{
    TempDir dir;
    const std::string path = (dir.Path() / "config.xml").string();
    cXmlDocument document("config");
    document.root.CreateChild("item")->AddAttribute("name")->value = "a";
    {
        cFileStream file(path, cFileStream::MODE_CREATE, cFileStream::ACCESS_READ | cFileStream::ACCESS_WRITE);
        ASSERT_TRUE(file.IsOpen());
        const std::string longer(500, 'x');
        file.Write(longer.data(), static_cast<uint32_t>(longer.size()));
        EXPECT_TRUE(document.Save(file)) << "saving replaces the old, longer content";
    }
    EXPECT_EQ(dir.Read("config.xml"), document.SaveToString());

    cFileStream file(path);
    cXmlDocument read(file);
    EXPECT_EQ(DumpXml(read.root), "'config'('item'['name'='a'])");
}

// The position is left at 10, yet the tree is whole, so construction reads from byte 0.
TEST(XmlStream, ConstructionReadsTheWholeStreamFromItsBeginning)
{
    cMemoryStream stream;
    Fill(stream, kConfig);
    stream.Seek(10, cStream::ORIGIN_BEGIN);
    cXmlDocument document(stream);
    EXPECT_EQ(DumpXml(document.root), "'config'('item'['name'='a','value'='1'] 'item'['name'='b','value'='x&y'])");
}

// A document built from a stream has no earlier root name to keep, so a failed read leaves the
// name empty.
TEST(XmlStream, FailedConstructionLeavesAnEmptyUnnamedRoot)
{
    cMemoryStream stream;
    Fill(stream, "<a><b/>text</a>");
    cXmlDocument document(stream);
    EXPECT_EQ(DumpXml(document.root), "''");
}

// Seeking past "junk" lets Parse start at the root. After a successful parse the position sits at
// the end of the stream.
TEST(XmlStream, ParseStartsAtThePosition)
{
    cMemoryStream stream;
    Fill(stream, std::string("junk") + kConfig);
    stream.Seek(4, cStream::ORIGIN_BEGIN);
    cXmlDocument document;
    EXPECT_TRUE(document.Parse(stream));
    EXPECT_EQ(document.root.name, "config");
    EXPECT_EQ(stream.Tell(), stream.GetSize());
}

// The window starts after "head" and is exactly as long as kConfig, so "tail" never reaches the
// parser.
TEST(XmlStream, ParseOverAWindow)
{
    cMemoryStream parent;
    Fill(parent, std::string("head") + kConfig + "tail");
    cSubStream window(parent, 4, static_cast<uint32_t>(sizeof(kConfig) - 1));
    cXmlDocument document;
    EXPECT_TRUE(document.Parse(window));
    EXPECT_EQ(document.root.CountChildren(), 2);
}

// The cSubStream window refuses the write, and Save reports it as false.
TEST(XmlStream, SaveIntoAReadOnlyStreamFails)
{
    cMemoryStream parent;
    Fill(parent, "0123456789");
    cSubStream window(parent, 0, 10);
    EXPECT_FALSE(cXmlDocument("a").Save(window));
}

// Two trees written back to back must read back in order. The third read, at the end of the
// stream, fails and leaves the position at the end.
TEST(XmlStream, BinaryTreesFollowEachOther)
{
    cXmlNode first("first");
    first.AddAttribute("a")->value = "1";
    cXmlNode second("second");
    second.CreateChild("c")->value = "v";
    cMemoryStream stream;
    ASSERT_TRUE(WriteXmlTree(stream, first));
    ASSERT_TRUE(WriteXmlTree(stream, second));
    stream.Seek(0, cStream::ORIGIN_BEGIN);

    cXmlNode readFirst;
    cXmlNode readSecond;
    ASSERT_TRUE(ReadXmlTree(stream, readFirst));
    ASSERT_TRUE(ReadXmlTree(stream, readSecond));
    EXPECT_EQ(DumpXml(readFirst), "'first'['a'='1']");
    EXPECT_EQ(DumpXml(readSecond), "'second'('c'{'v'})");
    EXPECT_EQ(stream.Tell(), stream.GetSize());

    cXmlNode none;
    EXPECT_FALSE(ReadXmlTree(stream, none));
    EXPECT_EQ(stream.Tell(), stream.GetSize());
}

// A random tree written to a file must read back to the same dump and use up the whole file.
TEST(XmlStream, BinaryTreeFromAFile)
{
    TempDir dir;
    const std::string path = (dir.Path() / "tree.bin").string();
    cXmlNode root;
    BuildRandomXml(root, 7, 4, 3);
    {
        cFileStream file(path, cFileStream::MODE_CREATE, cFileStream::ACCESS_WRITE);
        ASSERT_TRUE(WriteXmlTree(file, root));
    }
    cFileStream file(path);
    cXmlNode read;
    ASSERT_TRUE(ReadXmlTree(file, read));
    EXPECT_EQ(DumpXml(read), DumpXml(root));
    EXPECT_EQ(file.Tell(), file.GetSize());
}

// Six bytes that do not hold a whole tree. The failed read must put the position back to 0.
TEST(XmlStream, DamagedTreeLeavesThePosition)
{
    cMemoryStream stream;
    Fill(stream, std::string("\x05\0\0\0ab", 6));
    cXmlNode read;
    EXPECT_FALSE(ReadXmlTree(stream, read));
    EXPECT_EQ(stream.Tell(), 0u);
}

} // namespace
