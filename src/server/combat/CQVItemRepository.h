// The ordered list of items an object holds: every creature has one, so do
// placeables with an inventory, stores, container items and the party,
// whose shared repository is kept sorted. Storing is where equal stacks
// merge, where credits and card-game cards stop being items and become the
// receiver's, and where the new-item marks of the inventory screen are
// counted. The repository holds ids; the items themselves live on the heap
// and are deleted by whoever consumes them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/CExoText.h"
#include "game/CGameObject.h"

class CQVSCreature;
class CQVSItem;

class CQVItemRepository {
public:
    CQVItemRepository(ObjectId owner, std::int32_t party);
    ~CQVItemRepository();
    CQVItemRepository(const CQVItemRepository&) = delete;
    CQVItemRepository& operator=(const CQVItemRepository&) = delete;

    // Takes the item; always 1. item comes back as the stack it merged into,
    // or null when it was consumed (merged whole, or turned into credits or
    // a card).
    std::int32_t StoreItem(CQVSItem*& item, std::int32_t merge, std::int32_t events, std::int32_t markNew);
    // Removes the first occurrence of the item's id, counting down its new
    // mark; 0 when absent or null. The possessor stays.
    std::int32_t ExtractItem(CQVSItem* item);
    std::int32_t ContainsItem(const CQVSItem* item, std::int32_t deep) const;
    CQVSItem* GetItemAt(std::int32_t position) const;
    ObjectId GetItemIdAt(std::int32_t position) const;
    // Before the position, or at the end for one out of range; nothing for
    // the party repository, whose order is its own.
    void InsertItemAt(CQVSItem* item, std::int32_t position);
    // Exact tag; a held container's contents are searched right after the
    // container itself.
    ObjectId FindItemIdByTag(const CExoText& tag) const;
    // The first held item of the base item, searched like a tag.
    ObjectId FindItemIdByBaseItem(std::int32_t baseItem) const;
    ObjectId FindNthItemOfItemType(std::uint8_t itemType, std::int32_t n) const;
    // Clears the marks of the listed items and removes them from the list;
    // ids that name nothing stay in it.
    void ClearNewMarks(std::vector<ObjectId>& ids);
    // Forgets every id; the items are untouched.
    void Clear();
    // The owner becomes the possessor of every held item, silently.
    void SetOwner(ObjectId owner);
    std::uint32_t GetTotalWeight() const;
    // Deletes every held item and forgets the ids; for the owner that goes
    // and takes its contents with it.
    void DeleteHeldItems();
    // Drops ids that name no item.
    void DropMissingItems();

    ObjectId GetOwner() const { return m_owner; }
    bool IsParty() const { return (m_flags & kFlagParty) != 0; }
    std::int32_t GetCount() const { return static_cast<std::int32_t>(m_ids.size()); }
    std::int32_t GetNewCount() const { return m_newCount; }
    const std::vector<ObjectId>& GetIds() const { return m_ids; }

private:
    static constexpr std::uint8_t kFlagParty = 1;

    // The creature that receives credits and cards stored here: the owner
    // creature, or the creature carrying the owner container.
    CQVSCreature* FindReceiver() const;
    // Tells the player whose creature holds this repository that the item
    // is gone from its client.
    void TellOwnerItemDestroyed(ObjectId item) const;
    void Insert(ObjectId id, std::int32_t position);

    ObjectId m_owner;
    std::int32_t m_newCount = 0;
    std::uint8_t m_flags = 0;
    std::vector<ObjectId> m_ids;
};

// A repository whose held items go with it: the owner of a creature's,
// placeable's or container's items is the repository itself.
struct CQVItemRepositoryDeleter {
    void operator()(CQVItemRepository* repository) const
    {
        repository->DeleteHeldItems();
        delete repository;
    }
};
using CQVOwnedItemRepository = std::unique_ptr<CQVItemRepository, CQVItemRepositoryDeleter>;
