// The statistics of a server creature: its classes, abilities, skills,
// feats and faction. Made with its creature and destroyed with it.
#pragma once

#include <cstdint>
#include <vector>

class CQVSCreature;

class CQVSCreatureStatistics {
public:
    explicit CQVSCreatureStatistics(CQVSCreature* creature) : m_creature(creature) {}

    CQVSCreature* GetCreature() const { return m_creature; }

    // 1 when the creature has the feat.
    std::int32_t HasFeat(std::uint16_t feat) const;
    void AddFeat(std::uint16_t feat);

    // -1 when the creature belongs to no faction.
    std::int32_t factionId = -1;
    // The run and walk speeds of the creature's movement row.
    float runRate = 0.0f;
    float walkRate = 0.0f;

private:
    CQVSCreature* m_creature;
    std::vector<std::uint16_t> m_feats;
};
