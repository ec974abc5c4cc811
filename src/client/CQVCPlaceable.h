// The client's copy of a placeable: the model its "Placeables" row names,
// and, for a row with a "LightColor" cell, the light model "fx_placeable01"
// whose light "placeablelight" takes that colour, hung on the node the row's
// "LightNode" names ("impact" when it names none).
#pragma once

#include <cstdint>

#include "client/CQVCObject.h"
#include "exobase/Vector.h"

class CClientExoApp;
class CQVCCreature;

class CQVCPlaceable : public CQVCObject {
public:
    static constexpr const char* kLightModel = "fx_placeable01";
    static constexpr const char* kLightPart = "placeablelight";
    static constexpr const char* kDefaultLightNode = "impact";
    // Placeable models are loaded as objects of this kind.
    static constexpr std::int32_t kModelKind = 10;

    CQVCPlaceable();
    ~CQVCPlaceable() override;

    CQVCPlaceable* AsClientPlaceable() override { return this; }

    // Keeps the row and its "HitCheck" and "NonCull" cells, and loads the
    // row's "ModelName"; a missing row or model leaves the placeable
    // without a model, logged.
    bool SetAppearance(std::uint8_t appearance);
    // The same with the model the row gives while the client's gore
    // setting is 0: its "LowGore" model, "ModelName" when that is empty.
    bool SetAppearance(std::uint8_t appearance, bool lowGore);

    // What the server says of the placeable: its name and its flags, the
    // add record's and the four an update changes (hostile, trapped,
    // locked, plot).
    struct Flags {
        bool hostile = false;
        bool trapped = false;
        bool plot = false;
        bool useable = false;
        bool trapDisarmable = false;
        bool lockable = false;
        bool locked = false;
        bool reserved = false;
        bool hasName = false;
    };
    Flags& GetFlags() { return m_flags; }
    const Flags& GetFlags() const { return m_flags; }
    void SetName(const CExoText& name) { m_name = name; }
    const CExoText& GetName() const { return m_name; }
    std::uint8_t GetAppearance() const { return m_appearance; }
    std::int32_t GetHitCheck() const { return m_hitCheck; }
    std::int32_t GetNonCull() const { return m_nonCull; }

    // A new light model coloured for the row, standing alone, with its
    // colour; null for a row without a "LightColor" cell or without the
    // light model. The caller owns it.
    static Gob* CreateLight(std::uint8_t appearance, Vector& color);
    // Sets up the light of a row with a "LightColor" cell: the colour is
    // that row of the "LightColor" table ("RED", "GREEN", "BLUE", 0 to 1).
    // False, with no light, for a row without one.
    bool SetupLight();
    // The light's gob and colour; null and black without a light.
    Gob* GetLightGob() const { return m_light; }
    const Vector& GetLightColor() const { return m_lightColor; }

    // A creature's body bag: it takes over the creature's model, with the
    // animation the creature plays and the one it loops, and the creature
    // is left without one. A body bag is not shown by its position alone.
    void TakeModelFrom(CQVCCreature& creature);
    void SetBodyBag(bool bodyBag) { m_bodyBag = bodyBag; }
    bool IsBodyBag() const { return m_bodyBag; }
    // The row alone, with its "HitCheck" and "NonCull" cells, for a
    // placeable whose model is not the row's.
    void SetAppearanceRow(std::uint8_t appearance);

    // The target actions performed on a placeable, for the party leader:
    // open or use it, bash it.
    void ActionOpenOrUse(CClientExoApp& client, std::uint32_t action, CQVCCreature* leader);
    // The use a tutorial interrupted, carried out once it closes.
    void ContinueUse(CClientExoApp& client, CQVCCreature* user) { ActionOpenOrUse(client, 0, user); }
    void ActionBash(CClientExoApp& client, std::uint32_t action, CQVCCreature* leader);

    // The light goes with the placeable into the scene and to its place.
    void AttachToScene(Scene* scene) override;

    // A light hung on the model follows it; one standing alone takes the
    // placeable's place each frame.
    void Update(float seconds) override;

private:

    std::uint8_t m_appearance = 0;
    Flags m_flags;
    CExoText m_name;
    std::int32_t m_hitCheck = 0;
    std::int32_t m_nonCull = 0;
    Gob* m_light = nullptr;
    Vector m_lightColor;
    bool m_bodyBag = false;
};
