/*
 * Maps element names to functors. Dispatch walks a chain of siblings and calls the handler of each
 * name found, passing the node's address as an integer.
 */
#include "engine/core/xml/cXmlTagHandlers.h"

#include "engine/core/xml/cXmlDocument.h"

#include <cstdint>

void cXmlTagHandlers::Register(std::string_view name, const cFunctorRef& handler)
{
    // The transparent comparator lets a string_view be looked up without building a std::string.
    const auto found = m_handlers.find(name);
    if (found != m_handlers.end())
        found->second = handler;
    else
        m_handlers.emplace(std::string(name), handler);
}

void cXmlTagHandlers::Dispatch(cXmlNode* first) const
{
    for (cXmlNode* element = first; element; element = element->next)
    {
        const auto found = m_handlers.find(element->name);
        if (found != m_handlers.end())
            InvokeFunctor(found->second, reinterpret_cast<uintptr_t>(element));
    }
}

void cXmlTagHandlers::DispatchChildren(const cXmlDocument& document) const
{
    Dispatch(document.root.firstChild);
}
