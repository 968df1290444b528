#pragma once

#include "engine/core/cSingleton.h"
#include "engine/graphics/text/cTextObject.h"

// The text renderer singleton: one text object for the whole program, from its first use until the singletons are
// destroyed. Every user reaches it through CreateGraphicsText.
class cGraphicsText : public cSingleton<cGraphicsText>
{
    friend class cSingleton<cGraphicsText>;

public:
    cTextObject& GetTextObject() { return m_textObject; }

private:
    cGraphicsText() = default;
    ~cGraphicsText() override = default;

    cTextObject m_textObject;
};

// The text object inside the singleton, which is created when there is none yet.
cTextObject* CreateGraphicsText();
