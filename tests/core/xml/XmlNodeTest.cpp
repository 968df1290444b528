/*
 * Tests for cXmlNode's tree operations. These cover backslash-separated paths in FindChild and
 * CreateChild, the order of attribute lists, and moving children between parents without breaking
 * the sibling, parent and tail links. They also cover refused cycles, DeleteChildren, SwapContent,
 * and the static readers, which fall back to a default for a missing attribute or a null node.
 * Trees are checked through DumpXml and through direct pointer comparisons.
 */
#include "engine/core/xml/cXmlNode.h"
#include "tests/core/xml/XmlTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Each path step takes the first child with that exact, case-sensitive name and never tries a
// later sibling of the same name. A trailing backslash is ignored, and an empty path returns the
// first child.
TEST(XmlNode, FindChildPaths)
{
    cXmlNode root("r");
    cXmlNode* first = root.CreateChild("first");
    cXmlNode* a = root.CreateChild("a");
    cXmlNode* b = a->CreateChild("b");
    root.CreateChild("a")->CreateChild("c");
    EXPECT_EQ(root.FindChild(""), first);
    EXPECT_EQ(root.FindChild("a"), a);
    EXPECT_EQ(root.FindChild("a\\"), a);
    EXPECT_EQ(root.FindChild("a\\b"), b);
    EXPECT_EQ(root.FindChild("a\\c"), nullptr) << "only the first \"a\" is searched";
    EXPECT_EQ(root.FindChild("A"), nullptr);
    EXPECT_EQ(root.FindChild("a\\b\\x"), nullptr);
    EXPECT_EQ(root.FindChild("missing\\b"), nullptr);
    EXPECT_EQ(cXmlNode("leaf").FindChild(""), nullptr);
}

// Earlier steps reuse existing children, but the last step is always new, so "a\\b" twice gives
// two b's under one a. "" adds an unnamed child to r, and "a\\" adds one under a.
TEST(XmlNode, CreateChildAlwaysCreatesTheLastStep)
{
    cXmlNode root("r");
    root.CreateChild("a\\b");
    root.CreateChild("a\\b");
    EXPECT_EQ(DumpXml(root), "'r'('a'('b' 'b'))");
    root.CreateChild("");
    root.CreateChild("a\\");
    EXPECT_EQ(DumpXml(root), "'r'('a'('b' 'b' '') '')");
}

// Duplicate names are appended rather than merged. FindAttribute returns the first match, and
// attributes do not count as children.
TEST(XmlNode, AttributesAppendInOrder)
{
    cXmlNode node("n");
    cXmlNode* x = node.AddAttribute("x");
    node.AddAttribute("y")->value = "2";
    node.AddAttribute("x")->value = "3";
    EXPECT_EQ(node.FindAttribute("x"), x);
    EXPECT_EQ(x->parent, &node);
    EXPECT_EQ(node.CountAttributes(), 3);
    EXPECT_EQ(node.CountChildren(), 0);
    EXPECT_EQ(DumpXml(node), "'n'['x'='','y'='2','x'='3']");
}

// AddChild unlinks b from its old parent, appends it at the end of the new list, and resets its
// parent pointer. The remaining siblings are relinked in both directions.
TEST(XmlNode, AddChildMovesBetweenParents)
{
    cXmlNode from("from");
    cXmlNode to("to");
    from.CreateChild("a");
    cXmlNode* b = from.CreateChild("b");
    from.CreateChild("c");
    to.CreateChild("x");
    to.AddChild(b);
    EXPECT_EQ(DumpXml(from), "'from'('a' 'c')");
    EXPECT_EQ(DumpXml(to), "'to'('x' 'b')");
    EXPECT_EQ(b->parent, &to);
    EXPECT_EQ(from.firstChild->next->Previous(), from.firstChild);
    // The tail stays right after moving the last child away.
    to.AddChild(from.firstChild->next);
    // If from's tail still pointed at the moved c, d would be lost or misplaced. It landing right
    // after a proves the tail was updated.
    from.CreateChild("d");
    EXPECT_EQ(DumpXml(from), "'from'('a' 'd')");
    EXPECT_EQ(DumpXml(to), "'to'('x' 'b' 'c')");
}

// Adding an ancestor, the node itself or null is ignored, and the tree stays as it was.
TEST(XmlNode, AddChildRefusesCycles)
{
    cXmlNode root("r");
    cXmlNode* a = root.CreateChild("a");
    cXmlNode* b = a->CreateChild("b");
    b->AddChild(a);
    b->AddChild(b);
    b->AddChild(nullptr);
    EXPECT_EQ(DumpXml(root), "'r'('a'('b'))");
}

// DeleteChildren empties the attribute list as well as the child list but keeps the value. The
// node accepts new children and attributes afterwards.
TEST(XmlNode, DeleteChildrenEmptiesBothLists)
{
    cXmlNode node("n");
    node.CreateChild("a\\b\\c");
    node.AddAttribute("x");
    node.value = "kept";
    node.DeleteChildren();
    EXPECT_EQ(node.firstChild, nullptr);
    EXPECT_EQ(node.firstAttribute, nullptr);
    node.CreateChild("again");
    node.AddAttribute("y");
    EXPECT_EQ(DumpXml(node), "'n'{'kept'}['y'='']('again')");
}

// SwapContent exchanges name, value, attributes and children. Each node keeps its own parent and
// sibling place. Moved children and attributes get their parent pointers reset, and the list tails
// move with them, so c3 lands after c1.
TEST(XmlNode, SwapContentMovesEverythingButThePlace)
{
    cXmlNode parent("p");
    cXmlNode* one = parent.CreateChild("one");
    one->value = "1";
    one->AddAttribute("a");
    one->CreateChild("c1");
    cXmlNode other("two");
    other.CreateChild("c2");
    one->SwapContent(other);
    EXPECT_EQ(DumpXml(parent), "'p'('two'('c2'))");
    EXPECT_EQ(DumpXml(other), "'one'{'1'}['a'=''](\'c1\')");
    EXPECT_EQ(one->firstChild->parent, one);
    EXPECT_EQ(other.firstChild->parent, &other);
    EXPECT_EQ(other.firstAttribute->parent, &other);
    EXPECT_EQ(one->parent, &parent);
    other.CreateChild("c3");
    EXPECT_EQ(DumpXml(other), "'one'{'1'}['a'=''](\'c1\' \'c3\')");
}

// ValueToFloat reads the leading number and stops at the first byte that is not part of it, so
// "2.5e1x" gives 25. Null gives 0. GetAttributeWide turns UTF-8 into UTF-16, so C3 A9 becomes
// U+00E9.
TEST(XmlNode, ValueAndAttributeReaders)
{
    cXmlNode node("n");
    node.value = "2.5e1x";
    EXPECT_FLOAT_EQ(cXmlNode::ValueToFloat(&node), 25.0f);
    EXPECT_FLOAT_EQ(cXmlNode::ValueToFloat(nullptr), 0.0f);
    node.AddAttribute("a")->value = "v";
    EXPECT_EQ(cXmlNode::GetAttributeString(&node, "a", "d"), "v");
    EXPECT_EQ(cXmlNode::GetAttributeString(&node, "b", "d"), "d");
    EXPECT_EQ(cXmlNode::GetAttributeString(nullptr, "a", "d"), "d");
    node.AddAttribute("w")->value = "\xC3\xA9t\xC3\xA9";
    EXPECT_EQ(cXmlNode::GetAttributeWide(&node, "w", u"d"), u"\u00E9t\u00E9");
    EXPECT_EQ(cXmlNode::GetAttributeWide(&node, "none", u"d"), u"d");
    EXPECT_EQ(cXmlNode::GetAttributeWide(nullptr, "w", u"d"), u"d");
}

} // namespace
