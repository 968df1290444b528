#pragma once

#include "tools/model_writer/ModelDescription.h"

#include <string>

class cXmlNode;

// Reads a model description from its XML form (the element "model"; see tools/README.md for the elements and
// attributes). False, with a message naming the element at fault in *error, when something cannot be read.
bool ReadModelDescription(const cXmlNode& model, ModelDescription& out, std::string* error);
