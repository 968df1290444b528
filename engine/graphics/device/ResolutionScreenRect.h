#pragma once

// Lets cResolutionSuffix (engine/core, which may not include graphics) read the logical screen rectangle of the
// graphics device, creating the device when it does not exist yet. The game installs it at start-up.
void InstallResolutionScreenRect();
