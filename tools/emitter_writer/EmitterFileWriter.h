#pragma once

#include <string>

class cDescriptionFile;
class cXmlNode;

// What emitter_writer makes of a description's root element <effect> (a tDescriptionWriter): the emitter file's
// bytes, kept only when the engine's reader reads back the same bytes; false with the reason otherwise.
bool WriteEmitterFile(const cXmlNode& root, const cDescriptionFile& file, std::string& bytes, std::string& error);
