#pragma once

#include <string>

class cDescriptionFile;
class cXmlNode;
struct cParticleEffectDesc;

// A psys effect from its XML description (tools/README.md shows the form). Unknown attributes and elements, values
// that are not numbers, NaN and infinities and numbers outside what the runtime draws (a count from 1 to its
// particle cap, colours and key times from 0 to 1, no negative times) are refused with a message in `error` naming
// the first one, with its line when `file` (the description's file, may be null) is given.
bool ReadPsysDescription(const cXmlNode& psys, cParticleEffectDesc& out, std::string* error,
                         const cDescriptionFile* file = nullptr);
