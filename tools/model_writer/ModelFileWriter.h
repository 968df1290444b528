#pragma once

#include <string>

class cDescriptionFile;
class cXmlNode;

// What model_writer makes of a description's root element <model> (a tDescriptionWriter): the gscene bytes, kept
// only when the engine's reader accepts them; false with the reason otherwise.
bool WriteModelFile(const cXmlNode& root, const cDescriptionFile& file, std::string& bytes, std::string& error);
