/*
 * Builds and edits XML trees. New puts a node in a pool slot or on the heap, and Delete sends it
 * back to whichever gave it, judged by the pool its name reports. Children and attributes are
 * singly linked through next, and the first node's m_previous holds the list's last; appending,
 * detaching and Previous all rely on that. Paths are followed one backslash step at a time over
 * the first matching direct child. Moves between trees are reported to both pools.
 */
#include "engine/core/xml/cXmlNode.h"

#include "engine/core/properties/PropertyText.h"
#include "engine/core/text/StringEncoding.h"
#include "engine/core/cLogger.h"
#include "engine/core/xml/cXmlNodePool.h"

#include <memory>
#include <new>
#include <utility>

// The size the pool's pages are carved by; a larger node costs the reader's speed directly.
static_assert(sizeof(cXmlNode) <= 72);

namespace {

constexpr char kPathSeparator = '\\';

// Splits "head\rest" at the first separator; `rest` is empty when there is none.
void SplitPath(std::string_view path, std::string_view& head, std::string_view& rest)
{
    // Example: "a\b\c" gives head "a" and rest "b\c"; with no separator, substr(0, npos) keeps the
    // whole path as head.
    const size_t at = path.find(kPathSeparator);
    head = path.substr(0, at);
    rest = at == std::string_view::npos ? std::string_view() : path.substr(at + 1);
}

void Reparent(cXmlNode* first, cXmlNode* newParent)
{
    for (cXmlNode* node = first; node; node = node->next)
        node->parent = newParent;
}

} // namespace

cXmlNode::cXmlNode(std::string_view nodeName)
    : name(nodeName)
{
}

cXmlNode::~cXmlNode()
{
    DeleteChildren();
}

cXmlNode* cXmlNode::New(std::string_view nodeName, cXmlNodePool* pool)
{
    if (!pool)
        return new cXmlNode(nodeName);
    // Both strings are marked as pool strings before the name takes its text; Pool() later reads
    // the pool from the name.
    cXmlNode* node = new (pool->Allocate()) cXmlNode();
    node->name.MarkInPool();
    node->value.MarkInPool();
    node->name = nodeName;
    return node;
}

void cXmlNode::Delete(cXmlNode* node)
{
    // Taken before the destructor runs, since Pool() asks the name, which the destructor ends.
    cXmlNodePool* pool = node->Pool();
    if (!pool)
    {
        delete node;
        return;
    }
    node->~cXmlNode();
    // Free can end the pool itself when the document is gone and this was its last node.
    pool->Free(node);
}

void cXmlNode::EndAlone(void* node)
{
    // The destructor would follow the lists, whose nodes end apart; the strings are all that is left to free.
    // Nothing else of the node is touched, so its links are never read (nor written) again.
    cXmlNode* alone = static_cast<cXmlNode*>(node);
    std::destroy_at(&alone->name);
    std::destroy_at(&alone->value);
}

void cXmlNode::DeleteList(cXmlNode*& first)
{
    // The head moves on before each Delete, so it never holds a freed node; the list is null
    // afterwards.
    while (first)
    {
        cXmlNode* node = first;
        first = node->next;
        Delete(node);
    }
}

cXmlNode* cXmlNode::FindAttribute(std::string_view attributeName) const
{
    for (cXmlNode* attribute = firstAttribute; attribute; attribute = attribute->next)
        if (attribute->name == attributeName)
            return attribute;
    return nullptr;
}

cXmlNode* cXmlNode::FindDirectChild(std::string_view childName) const
{
    for (cXmlNode* child = firstChild; child; child = child->next)
        if (child->name == childName)
            return child;
    return nullptr;
}

cXmlNode* cXmlNode::FindChild(std::string_view path) const
{
    if (path.empty())
        return firstChild;
    const cXmlNode* node = this;
    std::string_view head;
    std::string_view rest = path;
    do
    {
        // Example "a\b": "a" is looked up below this node, then "b" below "a"; "a\" leaves rest
        // empty after one step and returns "a".
        SplitPath(rest, head, rest);
        node = node->FindDirectChild(head);
    } while (node && !rest.empty());
    return const_cast<cXmlNode*>(node);
}

cXmlNode* cXmlNode::CreateChild(std::string_view path)
{
    cXmlNode* node = this;
    // Every step but the last reuses the first matching child or appends one; the final segment is
    // always appended, even when such a child exists.
    for (size_t at = path.find(kPathSeparator); at != std::string_view::npos; at = path.find(kPathSeparator))
    {
        const std::string_view head = path.substr(0, at);
        path.remove_prefix(at + 1);
        cXmlNode* step = node->FindDirectChild(head);
        node = step ? step : node->AppendChild(head);
    }
    return node->AppendChild(path);
}

cXmlNode* cXmlNode::AppendChild(std::string_view childName)
{
    cXmlNode* child = New(childName, Pool());
    AppendToList(firstChild, child);
    return child;
}

cXmlNode* cXmlNode::AddAttribute(std::string_view attributeName)
{
    cXmlNode* attribute = New(attributeName, Pool());
    AppendToList(firstAttribute, attribute);
    return attribute;
}

void cXmlNode::DetachChild(cXmlNode* node)
{
    // Precondition: node is one of this element's children. Example A,B,C with A.m_previous = C:
    // detaching A makes B first with m_previous C; detaching C sets B.next to null and
    // A.m_previous to B.
    if (node == firstChild)
    {
        firstChild = node->next;
        if (firstChild)
            firstChild->m_previous = node->m_previous;
    }
    else
    {
        node->m_previous->next = node->next;
        (node->next ? node->next : firstChild)->m_previous = node->m_previous;
    }
    node->parent = nullptr;
    node->next = nullptr;
    node->m_previous = nullptr;
}

cXmlNode* cXmlNode::Previous() const
{
    // The first node's m_previous is the tail, whose next is null, which tells the first apart; a
    // detached node has none at all.
    return m_previous && m_previous->next ? m_previous : nullptr;
}

bool cXmlNode::IsSelfOrAncestor(const cXmlNode* node) const
{
    for (const cXmlNode* up = this; up; up = up->parent)
        if (up == node)
            return true;
    return false;
}

void cXmlNode::AddChild(cXmlNode* node)
{
    if (!node)
        return;
    // Checked before anything moves, so a refused call leaves both trees as they were.
    if (IsSelfOrAncestor(node))
    {
        LOG_ERROR("XML element \"%s\" cannot become a child of itself or of its own subtree", node->name.c_str());
        return;
    }
    // Equal pools note nothing, so moves within one document keep the fast end.
    cXmlNodePool::NoteCrossing(node->Pool(), Pool());
    if (node->parent)
        node->parent->DetachChild(node);
    AppendToList(firstChild, node);
}

void cXmlNode::DeleteChildren()
{
    DeleteList(firstChild);
    DeleteAttributes();
}

void cXmlNode::DeleteAttributes()
{
    DeleteList(firstAttribute);
}

int cXmlNode::CountAttributes() const
{
    int count = 0;
    for (const cXmlNode* attribute = firstAttribute; attribute; attribute = attribute->next)
        ++count;
    return count;
}

int cXmlNode::CountChildren() const
{
    int count = 0;
    for (const cXmlNode* child = firstChild; child; child = child->next)
        ++count;
    return count;
}

void cXmlNode::SwapContent(cXmlNode& other)
{
    cXmlNodePool::NoteCrossing(other.Pool(), Pool());
    name.Exchange(other.name);
    value.Exchange(other.value);
    // Swapping the heads moves the tails too, since each list's last is held by its first node's
    // m_previous.
    std::swap(firstChild, other.firstChild);
    std::swap(firstAttribute, other.firstAttribute);
    Reparent(firstChild, this);
    Reparent(firstAttribute, this);
    Reparent(other.firstChild, &other);
    Reparent(other.firstAttribute, &other);
}

float cXmlNode::ValueToFloat(const cXmlNode* node)
{
    return node ? TextToFloat(node->value) : 0.0f;
}

std::string cXmlNode::GetAttributeString(const cXmlNode* node, std::string_view attributeName,
                                         const std::string& defaultValue)
{
    const cXmlNode* attribute = node ? node->FindAttribute(attributeName) : nullptr;
    // An attribute that is present but empty gives the empty string, not the default.
    return attribute ? std::string(attribute->value) : defaultValue;
}

std::u16string cXmlNode::GetAttributeWide(const cXmlNode* node, std::string_view attributeName,
                                          const std::u16string& defaultValue)
{
    const cXmlNode* attribute = node ? node->FindAttribute(attributeName) : nullptr;
    return attribute ? ToWide(attribute->value) : defaultValue;
}
