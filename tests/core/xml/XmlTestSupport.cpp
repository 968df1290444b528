/*
 * Test helpers for XML trees. DumpInto walks an element's value, its attribute list and its
 * children recursively into one string that tests can compare. BuildRandomXml fills a tree from a
 * small seeded generator, so a seed always gives the same shape and texts.
 */
#include "tests/core/xml/XmlTestSupport.h"

namespace {

void DumpInto(std::string& out, const cXmlNode& node)
{
    out += "'" + node.name + "'";
    if (!node.value.empty())
        out += "{'" + node.value + "'}";
    if (node.firstAttribute)
    {
        out += "[";
        for (const cXmlNode* a = node.firstAttribute; a; a = a->next)
        {
            if (a != node.firstAttribute)
                out += ',';
            out += "'" + a->name + "'='" + a->value + "'";
        }
        out += "]";
    }
    if (node.firstChild)
    {
        out += "(";
        for (const cXmlNode* c = node.firstChild; c; c = c->next)
        {
            if (c != node.firstChild)
                out += " ";
            DumpInto(out, *c);
        }
        out += ")";
    }
}

class cSeeded
{
public:
    explicit cSeeded(uint32_t seed)
        : m_state(seed)
    {
    }
    // Takes a linear congruential step, then reduces bits 16 to 30 of the new state (0 to 32767)
    // modulo range. With seed 1 the first state is 2745024, whose bits give 41, so Next(4) returns
    // 1.
    uint32_t Next(uint32_t range)
    {
        m_state = m_state * 214013u + 2531011u;
        return ((m_state >> 16) & 0x7FFF) % range;
    }

private:
    uint32_t m_state;
};

std::string RandomName(cSeeded& random)
{
    static const char* const kNames[] = {"item", "a", "node_1", "Building", "x.y", "text-2"};
    // The range passed to Next must match the number of entries in kNames; kPieces below follows
    // the same rule with 10.
    return kNames[random.Next(6)];
}

std::string RandomText(cSeeded& random)
{
    static const char* const kPieces[] = {"plain", "a & b", "<tag>", "say \"hi\"", "&rt;", "caf\xC3\xA9",
                                          "12.5",  "&amp;", "two words", "&gt;"};
    std::string text;
    const uint32_t pieces = random.Next(4);
    for (uint32_t i = 0; i < pieces; ++i)
    {
        if (i)
            text += ' ';
        text += kPieces[random.Next(10)];
    }
    return text;
}

void Fill(cXmlNode& node, cSeeded& random, int depth, int maxChildren)
{
    const uint32_t attributes = random.Next(4);
    for (uint32_t i = 0; i < attributes; ++i)
    {
        cXmlNode* attribute = node.AddAttribute(RandomName(random));
        attribute->value = RandomText(random);
        if (random.Next(4) == 0)
            attribute->value += "\nline two";
    }
    if (depth <= 0)
    {
        node.value = RandomText(random);
        return;
    }
    // Between 0 and maxChildren children; an element that gets none carries text instead, so only
    // leaves have values.
    const uint32_t children = random.Next(static_cast<uint32_t>(maxChildren) + 1);
    if (children == 0)
        node.value = RandomText(random);
    for (uint32_t i = 0; i < children; ++i)
    {
        cXmlNode* child = node.CreateChild(RandomName(random));
        Fill(*child, random, depth - 1, maxChildren);
    }
}

} // namespace

std::string DumpXml(const cXmlNode& node)
{
    std::string out;
    DumpInto(out, node);
    return out;
}

void BuildRandomXml(cXmlNode& root, uint32_t seed, int maxDepth, int maxChildren)
{
    cSeeded random(seed);
    root.name = "root";
    Fill(root, random, maxDepth, maxChildren);
}
