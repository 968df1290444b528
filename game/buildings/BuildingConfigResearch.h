#pragma once

class cResearchButtons;

// The research names of the building configuration, for the research-buttons slot (game/progress/cResearchButtons.h):
// each call goes to the configuration as it is then, created on first use, so the slot never holds a configuration
// that a shutdown (or a test's DestroyAll) has destroyed. Main thread only.
cResearchButtons& BuildingConfigResearch();
