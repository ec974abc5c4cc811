// The texture cache's per-frame and per-context services.
#pragma once

// The per-frame texture service; its answer goes back to the frame's
// housekeeping.
int ServiceTextureCache();
// Binds again the controller-driven textures used since the last sweep.
void AnimateBoundTextures();
// Re-creates the GL textures of every loaded texture for a new context.
void RecreateAllTextures();
