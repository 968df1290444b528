#include "engine/core/xml/cXmlNode.h"

#include "engine/core/properties/PropertyText.h"
#include "engine/core/text/StringEncoding.h"
#include "engine/core/cLogger.h"
#include "engine/core/xml/cXmlNodePool.h"

#include <memory>
#include <new>
#include <utility>

namespace {

constexpr char kPathSeparator = '\\';

// Splits "head\rest" at the first separator; `rest` is empty when there is none.
void SplitPath(std::string_view path, std::string_view& head, std::string_view& rest)
{
    const size_t at = path.find(kPathSeparator);
    head = path.substr(0, at);
    rest = at == std::string_view::npos ? std::string_view() : path.substr(at + 1);
}

// Puts a node of this parent at the end of one of its sibling lists (children or attributes).
void AppendToList(cXmlNode* parent, cXmlNode* node, cXmlNode*& first, cXmlNode*& last)
{
    node->parent = parent;
    node->next = nullptr;
    node->prev = last;
    if (last)
        last->next = node;
    else
        first = node;
    last = node;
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
    cXmlNode* node = new (pool->Allocate()) cXmlNode(nodeName);
    node->m_pool = pool;
    return node;
}

void cXmlNode::Delete(cXmlNode* node)
{
    cXmlNodePool* pool = node->m_pool;
    if (!pool)
    {
        delete node;
        return;
    }
    node->~cXmlNode();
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

void cXmlNode::ForgetLists()
{
    firstChild = nullptr;
    m_lastChild = nullptr;
    firstAttribute = nullptr;
    m_lastAttribute = nullptr;
}

void cXmlNode::DeleteList(cXmlNode*& first, cXmlNode*& last)
{
    while (first)
    {
        cXmlNode* node = first;
        first = node->next;
        Delete(node);
    }
    last = nullptr;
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
        SplitPath(rest, head, rest);
        node = node->FindDirectChild(head);
    } while (node && !rest.empty());
    return const_cast<cXmlNode*>(node);
}

cXmlNode* cXmlNode::CreateChild(std::string_view path)
{
    cXmlNode* node = this;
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
    cXmlNode* child = New(childName, m_pool);
    AppendChildNode(child);
    return child;
}

cXmlNode* cXmlNode::AddAttribute(std::string_view attributeName)
{
    cXmlNode* attribute = New(attributeName, m_pool);
    AppendToList(this, attribute, firstAttribute, m_lastAttribute);
    return attribute;
}

void cXmlNode::AppendChildNode(cXmlNode* node)
{
    AppendToList(this, node, firstChild, m_lastChild);
}

void cXmlNode::DetachChild(cXmlNode* node)
{
    if (node->prev)
        node->prev->next = node->next;
    else
        firstChild = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        m_lastChild = node->prev;
    node->parent = nullptr;
    node->next = nullptr;
    node->prev = nullptr;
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
    if (IsSelfOrAncestor(node))
    {
        LOG_ERROR("XML element \"%s\" cannot become a child of itself or of its own subtree", node->name.c_str());
        return;
    }
    cXmlNodePool::NoteCrossing(node->m_pool, m_pool);
    if (node->parent)
        node->parent->DetachChild(node);
    AppendChildNode(node);
}

void cXmlNode::DeleteChildren()
{
    DeleteList(firstChild, m_lastChild);
    DeleteAttributes();
}

void cXmlNode::DeleteAttributes()
{
    DeleteList(firstAttribute, m_lastAttribute);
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
    cXmlNodePool::NoteCrossing(other.m_pool, m_pool);
    name.swap(other.name);
    value.swap(other.value);
    std::swap(firstChild, other.firstChild);
    std::swap(m_lastChild, other.m_lastChild);
    std::swap(firstAttribute, other.firstAttribute);
    std::swap(m_lastAttribute, other.m_lastAttribute);
    Reparent(firstChild, this);
    Reparent(firstAttribute, this);
    Reparent(other.firstChild, &other);
    Reparent(other.firstAttribute, &other);
}

int cXmlNode::ValueToInt(const cXmlNode* node)
{
    return node ? TextToInt(node->value) : 0;
}

float cXmlNode::ValueToFloat(const cXmlNode* node)
{
    return node ? TextToFloat(node->value) : 0.0f;
}

std::string cXmlNode::GetAttributeString(const cXmlNode* node, std::string_view attributeName,
                                         const std::string& defaultValue)
{
    const cXmlNode* attribute = node ? node->FindAttribute(attributeName) : nullptr;
    return attribute ? attribute->value : defaultValue;
}

std::u16string cXmlNode::GetAttributeWide(const cXmlNode* node, std::string_view attributeName,
                                          const std::u16string& defaultValue)
{
    const cXmlNode* attribute = node ? node->FindAttribute(attributeName) : nullptr;
    return attribute ? ToWide(attribute->value) : defaultValue;
}
