#pragma once

#include <string>

// What fm_scenecompiler makes of the scene source at `path`: the binary scene named `name`, as the packing tool would
// store it, or false with the reason (the file, and the line where the source is at fault). The source is checked
// first (SceneSourceCheck.h) unless `unchecked`: the game's own compiler takes any well-formed text as it comes.
bool CompileSceneSource(const std::string& path, const std::string& name, bool unchecked, std::string& bytes,
                        std::string& error);
