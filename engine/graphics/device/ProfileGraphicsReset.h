#pragma once

// Connects the profiles' "re-apply the video mode" hook to the graphics device: when a player's window or
// widescreen choice differs from the configuration, the device is reset into the configured mode. Before a device
// exists the hook does nothing; the device is then created with the mode the profile left in the configuration.
void InstallProfileGraphicsReset();
