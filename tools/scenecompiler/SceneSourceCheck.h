#pragma once

#include <string>

class cDescriptionFile;

// What the scene compiler checks before compiling a source, since the game's compiler takes any text as it comes:
// - "local" holds exactly twelve numbers and "color" exactly four (alpha first), each from 0 to 1; fewer would
//   silently keep parts of the identity or of white;
// - no attribute holds NaN or an infinity among numbers (the builders read properties as numbers);
// - objects nest at most cCompiledScene::kMaxDepth levels below the root, past which the compiler drops them.
// False with "PATH:LINE: <element name="..."> reason" in `error` for the first fault.
bool CheckSceneSource(const cDescriptionFile& source, std::string& error);
