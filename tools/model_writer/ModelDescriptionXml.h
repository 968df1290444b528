#pragma once

#include "tools/model_writer/ModelDescription.h"

#include <string>

class cDescriptionFile;
class cXmlNode;

// Reads a model description from its XML form (the element "model"; see tools/README.md for the elements and
// attributes). False, with a message naming the element at fault in *error (and its line when `file`, the
// description's file, is given), when something cannot be read or would be refused or misdrawn by the engine: NaN
// and infinities, negative whole numbers, index lists that are not whole triangles, controller kinds other than
// 0 to 3, frame grids without columns or frames, an empty model.
bool ReadModelDescription(const cXmlNode& model, ModelDescription& out, std::string* error,
                          const cDescriptionFile* file = nullptr);
