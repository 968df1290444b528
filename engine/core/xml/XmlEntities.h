#pragma once

#include <cstddef>

// The entities of the engine's XML dialect, replaced in place in one pass (each is longer than the byte it stands
// for); both return the new size. What a replaced entity leaves is never read again, so "&amp;lt;" gives "&lt;".
// Attribute values know &quot; &lt; &rt; &amp; and the writer's line feed "&#xD;&#xA;" (a lone "&#xA;" too);
// element texts know only the first four.
size_t UnescapeXmlAttribute(char* text, size_t size);
size_t UnescapeXmlText(char* text, size_t size);
