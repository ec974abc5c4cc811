// A trigger area of the game world shown in the scene: a closed polygon on
// the ground, drawn as an outline with a filled interior, and, when switched
// on, a highlight volume reaching above and below it that the scene's
// trigger-volume pass tints the ground inside with. The client's trigger
// object creates it from its polygon; the scene files it into the rooms that
// hold the centre of its bounds, and segment queries whose mask has the
// trigger bit hit it and report its owner.
#pragma once

#include <vector>

#include "exobase/Vector.h"
#include "render/scene/Part.h"

class CVorObject;
class Scene;

class PartTrigger : public Part {
public:
    // The surface bit of triggers: queries whose mask holds it hit them, and
    // a hit reports it as its kind.
    static constexpr std::uint32_t kTriggerSurfaceBit = 0x40000000;
    // Triangulation gives up past x of this size and fans the polygon.
    static constexpr float kLargestX = 1000000.0f;

    // A new part over the points (count x 3 floats, changed in place: set on
    // the ground unless their heights are given, then raised 0.01), filed
    // into the scene's rooms.
    static PartTrigger* Create(Scene* scene, float* points, int count, int heightsGiven, const float* colour,
                               CVorObject* owner);
    // Takes the part out of the scene's rooms, and deletes it when asked.
    static void Remove(Scene* scene, PartTrigger* part, int destroy);
    // Stores the switch, the pass and the half-height (|height|), then builds
    // the volume when it is on and the polygon has more than one vertex.
    static void SetVolume(PartTrigger* part, int on, int pass, float height);
    static void SetVolumeColour(PartTrigger* part, const float* colour, int pulse, int additive, float alpha,
                                float rate);

    explicit PartTrigger(ModelNode* triggerNode);
    ~PartTrigger() override;
    PartTrigger* AsTrigger() override { return this; }
    Part* AsPlainNode() override { return nullptr; }

    // Hits only queries with the trigger bit, through the filled polygon.
    int IntersectLocalSegment(const Vector& start, Vector& end, Vector* outPoint, SceneHitTest& record,
                              float partScale) override;
    // The outline and the filled polygon in the part's colour; nothing when
    // its alpha is 0.
    void Render(int pass) override;
    // The volume's geometry only: the side strip and the two caps.
    virtual void RenderVolume();

    // The one shared node of every trigger part (type 0x401, no name).
    static ModelNode* GetTriggerNode();

    float colour[4] = {};
    // The polygon's bounds in world space (the volume's once it is built).
    Vector boundsMin;
    Vector boundsMax;
    std::vector<Vector> vertices;
    std::vector<Vector> volumeSides;
    std::vector<Vector> volumeTop;
    std::vector<Vector> volumeBottom;
    CVorObject* owner = nullptr;
    std::uint8_t volumeOn = 0;
    float volumeHalfHeight = 0.0f;
    // Which of the two trigger-volume passes draws the volume.
    std::uint8_t volumePass = 0;
    Vector volumeColour{1.0f, 1.0f, 1.0f};
    float volumeAlpha = 0.5f;
    std::uint8_t pulse = 0;
    float pulseRate = 1.0f;
    // The filled polygon blends additively.
    std::uint8_t additive = 0;
    // Three points a triangle of the filled polygon.
    std::vector<Vector> triangles;
};

// Cuts the polygon of the listed vertex indices into triangles, appended to
// out three points each: the left-most vertex's ear each step, split at the
// left-most vertex inside that ear. A polygon of repeated, collinear or
// non-finite points, or one reaching x of kLargestX, is fanned from its
// first vertex instead, and so is whatever is left when the rounds run out.
void TriangulatePolygon(const std::vector<Vector>& vertices, std::vector<int> indices, std::vector<Vector>& out);

// The scene's trigger passes over the frame's trigger parts: the outlines and
// filled polygons of those without a volume, and the volumes of the selected
// pass, each counted into the stencil where the ground lies inside it and
// the screen tinted there in its colour (its alpha pulsing with the phase
// when it pulses).
void DrawTriggers(const std::vector<Part*>& triggers);
void DrawTriggerVolumes(const std::vector<Part*>& triggers, int selector, float pulsePhase);
