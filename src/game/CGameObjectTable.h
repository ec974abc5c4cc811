// One side's map from object ids to its game objects, which also hands out
// fresh ids. The server core and the client core each own one; objects add
// themselves when made and remove themselves when destroyed.
//
// Ids are kept in two banks: bank 0 for ids without bit 31, bank 1 for the
// client's copies of server objects (bit 31 set). Each bank counts its own
// fresh ids upwards in the low range and downwards in the high range.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/CGameObject.h"

class CGameObjectTable {
public:
    // Result codes.
    static constexpr std::int32_t kResultOk = 0;
    // The id is outside both ranges, unknown, already in use, or in the
    // client bank of a table made without it.
    static constexpr std::int32_t kResultBadId = 1;
    static constexpr std::int32_t kResultNullObject = 4;

    // Each bank starts with this many chains and doubles them whenever it
    // holds more than kMaxChainLoad objects a chain, so that a look-up walks
    // a short chain however many objects the world holds.
    static constexpr std::uint32_t kChainsPerBank = 4096;
    static constexpr std::uint32_t kMaxChainLoad = 1;

    // A large table has both banks; without the flag only bank 0 exists.
    explicit CGameObjectTable(std::int32_t large);
    // Destroys every object still in the table.
    ~CGameObjectTable();
    CGameObjectTable(const CGameObjectTable&) = delete;
    CGameObjectTable& operator=(const CGameObjectTable&) = delete;

    // Files the object under a fresh bank-0 id, taken from the high range
    // when high is set and from the low range otherwise, and gives the id.
    // kResultBadId when that range has no ids left.
    std::int32_t AddObject(ObjectId& id, CGameObject* object, std::int32_t high);
    // Files the object under an id it already has (a loaded object); ids
    // already in use are refused.
    std::int32_t InsertAtId(ObjectId id, CGameObject* object);
    // Files the client's copy of a server object under the server's id in
    // bank 1 and sets bit 31 of the caller's id; ids already in use are
    // refused.
    std::int32_t AddObjectWithId(ObjectId& id, CGameObject* object);
    // Forgets the id; the object is not destroyed.
    std::int32_t RemoveObject(ObjectId id);
    // Forgets the id and gives its object; an unknown id leaves object as it
    // was.
    std::int32_t TakeObject(ObjectId id, CGameObject*& object);
    // The object under the id; an unknown id gives null. Kept inline: the
    // client's update stream looks up an object for every record it reads.
    std::int32_t GetObject(ObjectId id, CGameObject*& object) const
    {
        object = FindObject(id);
        return object != nullptr ? kResultOk : kResultBadId;
    }
    // The object under the id when it is of the type, as the caller's class
    // of that type: each side's table holds that side's objects only, so an
    // object filed under a type is of the side's class of it. Null for an
    // unknown id or another type.
    template <class Kind, std::uint8_t Type>
    Kind* GetObjectOfKind(ObjectId id) const
    {
        CGameObject* const object = FindObject(id);
        return object != nullptr && object->GetObjectType() == Type ? static_cast<Kind*>(object) : nullptr;
    }

    // The four fresh-id counters a saved game keeps: bank 0 upwards and
    // downwards, then bank 1 upwards and downwards. Setting moves a counter
    // only onwards, never back over ids already handed out.
    void GetIdCounters(std::uint32_t counters[4]) const;
    void SetIdCounters(const std::uint32_t counters[4]);

private:
    struct Node {
        // The id without bit 31: the chain tells the bank.
        std::uint32_t id = 0;
        CGameObject* object = nullptr;
        std::unique_ptr<Node> next;
    };

    struct Counters {
        std::uint32_t up = 0;
        std::uint32_t down = kHighRangeLast;
    };

    // The first entry of a chain, kept beside the chain so that most
    // look-ups find their object without following a link; an empty chain
    // has a null object.
    struct Head {
        std::uint32_t id = 0;
        CGameObject* object = nullptr;
    };

    // The id's object, null when the id is unknown. The chains are kept in
    // descending order, so the walk ends at the first smaller id.
    CGameObject* FindObject(ObjectId id) const
    {
        const std::uint32_t bank = (id & kClientObjectIdBit) != 0 ? 1 : 0;
        if (bank >= m_banks) {
            return nullptr;
        }
        const std::uint32_t value = id & ~kClientObjectIdBit;
        const std::size_t chain = (id & (m_chainsPerBank - 1)) + static_cast<std::size_t>(bank) * m_chainsPerBank;
        const Head& head = m_heads[chain];
        if (head.object == nullptr || head.id <= value) {
            return head.id == value ? head.object : nullptr;
        }
        for (const Node* node = m_chains[chain]->next.get(); node != nullptr; node = node->next.get()) {
            if (node->id <= value) {
                return node->id == value ? node->object : nullptr;
            }
        }
        return nullptr;
    }
    // Copies the chain's first node into its head after the chain changed.
    void RefreshHead(std::size_t chain);
    // The chain of the id; false for the client bank of a small table.
    bool HasChain(ObjectId id) const;
    std::size_t ChainIndex(ObjectId id) const;
    // The link that holds the id's node, null when the id is unknown.
    template <typename Table>
    static auto FindLink(Table& table, ObjectId id) -> decltype(&table.m_chains[0]);
    // The checks every insert with a given id makes before anything changes.
    std::int32_t CheckNewId(ObjectId id, const CGameObject* object);
    // Moves the bank's counters past an id that was inserted explicitly, so
    // that fresh ids never fall on it.
    void KeepCountersPast(ObjectId id, Counters& counters);
    // Links a node into the id's chain, which is kept in descending order.
    void Insert(ObjectId id, CGameObject* object);

    // Doubles every bank's chains, each node keeping its order.
    void Grow();

    std::vector<std::unique_ptr<Node>> m_chains;
    std::vector<Head> m_heads;
    std::uint32_t m_chainsPerBank = kChainsPerBank;
    std::uint32_t m_banks = 1;
    std::size_t m_count = 0;
    Counters m_counters[2];
};
