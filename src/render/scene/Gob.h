// The gob: one instance of a model placed in a scene. Gobs are tracked
// objects (safe pointers to them become null when they die) and are listed
// by name in one process-wide registry that scene naming also consults.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "exobase/Quaternion.h"
#include "exobase/Vector.h"
#include "render/scene/PathInfo.h"
#include "render/scene/SafePointer.h"

class CVorScene;
class Scene;
class Model;
class Part;
class Gob;
class CVorBehavior;

// The tracked base of every scene object.
class CVorObject : public SafePointerList<CVorObject> {
public:
    virtual ~CVorObject() = default;
};

// Something that hears a gob's events ("UpdateScenes", animation keys).
class GobListener {
public:
    virtual ~GobListener() = default;
    virtual void OnGobEvent(Gob& gob, const char* event) = 0;
};

class Gob : public CVorObject {
public:
    explicit Gob(const char* name);
    ~Gob() override;
    Gob(const Gob&) = delete;
    Gob& operator=(const Gob&) = delete;

    const char* GetName() const { return m_name.c_str(); }

    Model* GetModel() const { return m_model; }
    // Holds one reference to the model; the previous model's is given back.
    void SetModel(Model* model);

    Scene* GetScene() const { return m_scene; }
    // Moves the gob between scenes; null takes it out of every scene.
    void SetScene(Scene* scene);
    int MoveToScene(Scene* scene)
    {
        SetScene(scene);
        return 1;
    }

    Part* GetRootPart() const { return m_rootPart; }

    void SetPosition(float x, float y, float z) { m_position = {x, y, z}; }
    void SetOrientation(const Quaternion& orientation) { m_orientation = orientation; }
    Vector GetPosition() const { return m_position; }
    Quaternion GetOrientation() const { return m_orientation; }

    // Relative: scale = value x scale / base scale and the base becomes the
    // value; absolute: scale = base x value. 0 when the gob has no model.
    int SetScale(bool relative, float value);
    float GetScale() const { return m_scale; }
    float GetBaseScale() const { return m_baseScale; }

    // The per-frame update. Records the scene frame it ran in, so that a gob
    // reached twice in one frame (through its scene and a behaviour) only
    // updates once.
    virtual void Update(float seconds);
    // The per-render step: draws the gob's parts at its transform and
    // records the transform it drew at.
    virtual void UpdateTransform(int flag);
    // Draws the gob with its uniform scale applied (the blended pass).
    virtual void DrawScaled() { UpdateTransform(0); }
    // Non-zero while the gob is shown.
    virtual int IsShown() const { return 1; }
    // The debug circles the scene draws around the gob: its personal radius
    // and a second one.
    void SetDebugCircle(bool on, float personalRadius, float secondRadius)
    {
        m_debugCircle = on;
        m_personalRadius = personalRadius;
        m_secondRadius = secondRadius;
    }
    bool GetDebugCircle() const { return m_debugCircle; }
    float GetPersonalRadius() const { return m_personalRadius; }
    float GetSecondRadius() const { return m_secondRadius; }
    // Non-null for cameras.
    virtual class CVorCamera* AsCameraInterface() { return nullptr; }

    // The gob owns its behaviour: a new one (or null) deletes the previous.
    void SetBehavior(CVorBehavior* behavior);
    CVorBehavior* GetBehavior() const { return m_behavior.get(); }

    bool GetSkipSceneUpdate() const { return m_skipSceneUpdate; }
    void SetSkipSceneUpdate(bool skip) { m_skipSceneUpdate = skip; }

    // The path the gob's owner reports for the debug display.
    CVorPathInfo& GetPathInfo() { return m_pathInfo; }

    void AddListener(GobListener* listener);
    void RemoveListener(GobListener* listener);
    // Tells every listener; a listener may remove itself or others while it
    // is told, and none is told twice or skipped.
    void ReportEvent(const char* event);

protected:
    // Whether the update of this scene frame has already run.
    bool BeginFrameUpdate();

private:
    std::string m_name;
    Model* m_model = nullptr;
    Scene* m_scene = nullptr;
    Part* m_rootPart = nullptr;
    Vector m_position;
    Quaternion m_orientation;
    Vector m_previousPosition;
    float m_scale = 1.0f;
    float m_baseScale = 1.0f;
    bool m_firstUpdate = true;
    bool m_skipSceneUpdate = false;
    bool m_debugCircle = false;
    float m_personalRadius = 0.0f;
    float m_secondRadius = 0.0f;
    std::uint32_t m_lastSceneFrame = 0;
    std::vector<GobListener*> m_listeners;
    std::vector<GobListener*>* m_reporting = nullptr;
    std::unique_ptr<CVorBehavior> m_behavior;
    CVorPathInfo m_pathInfo;
};

// Binary search of the name registry, without regard to case.
Gob* FindGobByName(const char* name);

// A gob showing the model found by name through the model cache, or read
// from the two open files (vertexFile may be null); it holds a reference to
// the model. An empty or null gob name names it after the model, numbered
// when that name is taken. Null when the model cannot be made.
Gob* CreateModelGob(const char* modelName, const char* gobName, std::FILE* modelFile, std::FILE* vertexFile);
