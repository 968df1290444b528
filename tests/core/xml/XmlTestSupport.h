#pragma once

#include "engine/core/xml/cXmlNode.h"

#include <cstdint>
#include <string>

// Compact text of a tree for comparisons: name{value}[attr=value,...](child child ...), every text quoted
// with its bytes shown as they are.
std::string DumpXml(const cXmlNode& node);

// A tree of pseudo-random shape and texts (names, values with entities, line feeds and bytes above 0x7F),
// the same for the same seed.
void BuildRandomXml(cXmlNode& root, uint32_t seed, int maxDepth, int maxChildren);
