// Test helpers of the texture cache: a texture reference held the way users
// hold one, and the hooks put back as they were before a test installed the
// client's providers, which the program itself never does.
#pragma once

#include "exobase/TextStream.h"
#include "render/textures/Texture.h"
#include "render/textures/TextureFiles.h"

// In a safe pointer, let go through ReleaseIfUnused when the holder goes.
struct TextureHolder {
    explicit TextureHolder(CVorTexture* texture) { pointer.Set(texture); }
    ~TextureHolder()
    {
        CVorTexture* texture = pointer.Get();
        pointer.Clear();
        CVorTexture::ReleaseIfUnused(texture);
    }
    TextureHolder(const TextureHolder&) = delete;
    TextureHolder& operator=(const TextureHolder&) = delete;

    SafePointer<CVorTexture> pointer;
};

// Keeps the hooks as they were when made and puts them back when it goes.
class SavedTextureHooks {
public:
    SavedTextureHooks() = default;
    ~SavedTextureHooks()
    {
        TextStreamOpenHook = m_textOpen;
        TextStreamCloseHook = m_textClose;
        OpenTGAHook = m_tga;
        OpenDDSHook = m_dds;
        Open4PCHook = m_fourPC;
        OpenPLTHook = m_plt;
        OpenTPCHook = m_tpc;
        ReleaseTextureHook = m_release;
        ReleasePLTHook = m_releasePLT;
    }
    SavedTextureHooks(const SavedTextureHooks&) = delete;
    SavedTextureHooks& operator=(const SavedTextureHooks&) = delete;

private:
    TextStreamOpenFunction m_textOpen = TextStreamOpenHook;
    TextStreamCloseFunction m_textClose = TextStreamCloseHook;
    OpenTGAFunction m_tga = OpenTGAHook;
    OpenDDSFunction m_dds = OpenDDSHook;
    Open4PCFunction m_fourPC = Open4PCHook;
    OpenPLTFunction m_plt = OpenPLTHook;
    OpenTPCFunction m_tpc = OpenTPCHook;
    ReleaseTextureFunction m_release = ReleaseTextureHook;
    ReleasePLTFunction m_releasePLT = ReleasePLTHook;
};
