#pragma once

#include <string>

class cDescriptionFile;
class cXmlNode;

// What psys_writer makes of a description's root element <psys> (a tDescriptionWriter): the psys file's bytes,
// kept only when the engine's reader accepts them; false with the reason otherwise.
bool WritePsysFile(const cXmlNode& root, const cDescriptionFile& file, std::string& bytes, std::string& error);
