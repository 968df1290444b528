#pragma once

#include <string>

class cXmlNode;
struct cParticleEffectDesc;

// A psys effect from its XML description (tools/README.md shows the form). Unknown attributes and elements, and
// values that are not numbers, are refused with a message in `error` naming the first one.
bool ReadPsysDescription(const cXmlNode& psys, cParticleEffectDesc& out, std::string* error);
