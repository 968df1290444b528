#pragma once

// Registers every texture resource kind and its file extensions with the resource manager (the graphics device
// does this once, at construction).
void RegisterTextureResourceKinds();
