#pragma once

#include <string>

// The tools the game's command line can run instead of the game.
enum class eTool
{
    None,
    // Writes the content sources into the archives "my_data" and "my_localization".
    Pack,
    // Loads every declared texture once and lets it go again; the texture loaders log what fails.
    TextureTest,
};

struct cToolSwitches
{
    eTool tool = eTool::None;
    // "-compress" beside "-pack": the archives use the default compression method instead of storing.
    bool compress = false;
};

// The tool the command line asks for: "-pack" wins over "-ttest". Switches are whole tokens, so a path or a name
// that merely contains one (a folder "my-package") never turns the start into a tool run.
cToolSwitches ReadToolSwitches(const std::string& commandLine);
