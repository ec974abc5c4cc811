// The texture cache's per-frame and per-context services.
#pragma once

// The per-frame texture service; its answer goes back to the frame's
// housekeeping.
int ServiceTextureCache();
// Binds again the controller-driven textures used since the last sweep.
void AnimateBoundTextures();
// For a new context: forgets every texture's GL names (the new context may
// reuse the numbers, so none is deleted) and queues every texture to load.
void RecreateAllTextures();
