#pragma once

#include "engine/core/cFunctor.h"

#include <map>
#include <string>
#include <string_view>

class cXmlDocument;
class cXmlNode;

// Handlers called per element name: a reader registers one callback per top-level element it understands
// and dispatches a document's elements to them. Each handler is invoked with the element (a cXmlNode*).
class cXmlTagHandlers
{
public:
    // Sets or replaces the handler for a name; the registry keeps its own reference.
    void Register(std::string_view name, const cFunctorRef& handler);
    // Invokes the handler of `first` and of each following sibling, in order; elements without a handler (or
    // with an empty one) are skipped.
    void Dispatch(cXmlNode* first) const;
    // Dispatch over the children of the document's root.
    void DispatchChildren(const cXmlDocument& document) const;

private:
    std::map<std::string, cFunctorRef, std::less<>> m_handlers;
};
