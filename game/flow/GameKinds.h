#pragma once

// Every object kind the game adds to the scene's own, before any of its scenes is built: the particle systems'
// "emitter" and "psystem" (with their resource kinds), the forms' "api_button", the game flow's kinds and the
// game panel's pages ("building_page", "construction_page", "material_page", "worker_page"). The start-up and the
// content tests register the same kinds through it, so a test builds every scene as the game does.
void RegisterGameKinds();
