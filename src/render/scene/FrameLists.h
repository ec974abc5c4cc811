// The frame's render lists: what the frame preparation found visible in the
// scene being drawn, for the scene's passes to draw in the same frame.
// Entries are raw pointers: gobs, emitters and triggers leave the lists as
// they are destroyed.
#pragma once

#include <vector>

class Gob;
class Part;
class PartEmitter;
class Scene;

// Visible gobs of ordinary models, drawn from the end.
std::vector<Gob*>& FrameVisibleGobs();
// Visible gobs drawn into the stencil for the post effects.
std::vector<Gob*>& FrameMarkedGobs();
// Visible gobs drawn through the second gob list with lights of their own.
std::vector<Gob*>& FrameSecondGobs();
// Gobs queued by gob rendering for the blended pass.
std::vector<Gob*>& FrameLitGobs();
std::vector<PartEmitter*>& FrameEmitters();
std::vector<Part*>& FrameTriggers();

// Empties every list for a new frame, keeping their storage.
void ResetFrameLists();
// Fills the lists for the scene the current camera draws.
void PrepareFrame(Scene& scene);
// Take a destroyed object out of the lists.
void RemoveGobFromFrameLists(Gob* gob);
void RemovePartFromFrameLists(Part* part);
