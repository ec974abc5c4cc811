/*
 * Implements the id map as hash chains of owned nodes, with a copy of each chain's first entry in
 * m_heads for quick look-ups. Inserts with a given id are checked first, then move the bank's
 * counters past that id, then link the node; fresh ids come straight from the bank 0 counters.
 * Whatever changes a chain must call RefreshHead afterwards, or FindObject would answer from a
 * stale head. The nodes belong to the table, and so do the objects still filed when it is
 * destroyed.
 */
#include "game/CGameObjectTable.h"

namespace {

constexpr ObjectId kBankIdMask = ~kClientObjectIdBit;
// Any of these bits in an id without bit 31 puts it beyond the low range.
constexpr ObjectId kHighRangeBits = 0x7F000000;

int BankOf(ObjectId id)
{
    return (id & kClientObjectIdBit) != 0 ? 1 : 0;
}

bool InRange(ObjectId id)
{
    // Bit 31 is masked off so both banks share the same limits. The gap from 0x01000000 to
    // 0x7F000000 is refused, which includes kInvalidObjectId.
    const ObjectId value = id & kBankIdMask;
    return value <= kLowRangeLast || value >= kHighRangeFirst;
}

}  // namespace

// Sizing m_heads from m_chains relies on m_chains being declared first. A large table starts with
// 8192 chains, a small one with 4096.
CGameObjectTable::CGameObjectTable(std::int32_t large)
    : m_chains(kChainsPerBank * (large != 0 ? 2 : 1)), m_heads(m_chains.size()), m_banks(large != 0 ? 2 : 1)
{
}

CGameObjectTable::~CGameObjectTable()
{
    // Each node is unlinked before its object goes, so an object that removes
    // its own id (or others) while being destroyed finds the chains sound.
    for (std::size_t chain = 0; chain < m_chains.size(); ++chain) {
        std::unique_ptr<Node>& head = m_chains[chain];
        // The head is read again on every pass, since the destructor just run may have removed
        // further nodes from this chain.
        while (head) {
            std::unique_ptr<Node> node = std::move(head);
            head = std::move(node->next);
            RefreshHead(chain);
            delete node->object;
        }
    }
}

void CGameObjectTable::RefreshHead(std::size_t chain)
{
    const Node* const first = m_chains[chain].get();
    m_heads[chain] = first != nullptr ? Head{first->id, first->object} : Head{};
}

std::size_t CGameObjectTable::ChainIndex(ObjectId id) const
{
    // The mask works as a remainder because the chain count is a power of two. With 4096 chains a
    // bank, 0x80000005 gives 5 + 4096 = 4101, the client bank's counterpart of chain 5.
    return (id & (m_chainsPerBank - 1)) + static_cast<std::size_t>(BankOf(id)) * m_chainsPerBank;
}

bool CGameObjectTable::HasChain(ObjectId id) const
{
    return static_cast<std::uint32_t>(BankOf(id)) < m_banks;
}

void CGameObjectTable::Grow()
{
    std::vector<std::unique_ptr<Node>> old = std::move(m_chains);
    m_chainsPerBank *= 2;
    m_chains = std::vector<std::unique_ptr<Node>>(static_cast<std::size_t>(m_chainsPerBank) * m_banks);
    // Each old chain is descending and splits into two; appending its nodes
    // in order keeps both new chains descending.
    std::vector<std::unique_ptr<Node>*> tails(m_chains.size());
    for (std::size_t chain = 0; chain < m_chains.size(); ++chain) {
        tails[chain] = &m_chains[chain];
    }
    const std::uint32_t oldPerBank = m_chainsPerBank / 2;
    for (std::size_t chain = 0; chain < old.size(); ++chain) {
        // The bank has to come from the old chain's position, because node ids are stored without
        // bit 31.
        const std::size_t bank = chain / oldPerBank;
        while (old[chain]) {
            std::unique_ptr<Node> node = std::move(old[chain]);
            old[chain] = std::move(node->next);
            // One more id bit now counts: id 0x1005 leaves chain 5 of 4096 for chain 0x1005 of
            // 8192, while id 5 stays in chain 5.
            const std::size_t target = (node->id & (m_chainsPerBank - 1)) + bank * m_chainsPerBank;
            *tails[target] = std::move(node);
            tails[target] = &(*tails[target])->next;
        }
    }
    // The old heads were laid out for half as many chains, so all are rebuilt.
    m_heads.assign(m_chains.size(), Head{});
    for (std::size_t chain = 0; chain < m_chains.size(); ++chain) {
        RefreshHead(chain);
    }
}

// Returns the owning link rather than the node, so that TakeObject can unlink without searching
// for the predecessor. The link is valid only until the chains next change.
template <typename Table>
auto CGameObjectTable::FindLink(Table& table, ObjectId id) -> decltype(&table.m_chains[0])
{
    if (!table.HasChain(id)) {
        return nullptr;
    }
    const std::uint32_t value = id & kBankIdMask;
    for (auto* link = &table.m_chains[table.ChainIndex(id)]; *link; link = &(*link)->next) {
        if ((*link)->id == value) {
            return link;
        }
        if ((*link)->id < value) {
            break;
        }
    }
    return nullptr;
}

std::int32_t CGameObjectTable::CheckNewId(ObjectId id, const CGameObject* object)
{
    if (!object) {
        return kResultNullObject;
    }
    if (!InRange(id) || !HasChain(id) || FindLink(*this, id)) {
        return kResultBadId;
    }
    return kResultOk;
}

// Inserting 0x10 into a fresh bank moves up to 0x11; inserting 0x7FFFFFFF moves down to
// 0x7FFFFFFE. An id that the counter has already passed changes nothing.
void CGameObjectTable::KeepCountersPast(ObjectId id, Counters& counters)
{
    const std::uint32_t value = id & kBankIdMask;
    if ((value & kHighRangeBits) != 0) {
        if (counters.down >= value) {
            counters.down = value - 1;
        }
    } else if (value >= counters.up) {
        counters.up = value + 1;
    }
}

void CGameObjectTable::Insert(ObjectId id, CGameObject* object)
{
    // Growing comes before ChainIndex because it changes the chain an id belongs to. A small table
    // first grows on its 4097th object.
    if (++m_count > static_cast<std::size_t>(m_chainsPerBank) * m_banks * kMaxChainLoad) {
        Grow();
    }
    const std::uint32_t value = id & kBankIdMask;
    const std::size_t chain = ChainIndex(id);
    std::unique_ptr<Node>* link = &m_chains[chain];
    // Stops at the first smaller id, keeping the descending order on which FindLink and FindObject
    // rely to end early.
    while (*link && (*link)->id > value) {
        link = &(*link)->next;
    }
    auto node = std::make_unique<Node>();
    node->id = value;
    node->object = object;
    node->next = std::move(*link);
    *link = std::move(node);
    RefreshHead(chain);
}

std::int32_t CGameObjectTable::AddObject(ObjectId& id, CGameObject* object, std::int32_t high)
{
    if (!object) {
        return kResultNullObject;
    }
    Counters& counters = m_counters[0];
    // A used-up range would otherwise hand out ids of the other range or the
    // invalid id itself.
    if (high != 0 ? counters.down < kHighRangeFirst : counters.up > kLowRangeLast) {
        return kResultBadId;
    }
    // No duplicate check is needed, as the counters stay beyond every id in use. A new table gives
    // 0, 1, 2 from the low range and 0x7FFFFFFF, 0x7FFFFFFE from the high one.
    const ObjectId fresh = high != 0 ? counters.down-- : counters.up++;
    id = fresh;
    Insert(fresh, object);
    return kResultOk;
}

std::int32_t CGameObjectTable::InsertAtId(ObjectId id, CGameObject* object)
{
    const std::int32_t result = CheckNewId(id, object);
    if (result != kResultOk) {
        return result;
    }
    KeepCountersPast(id, m_counters[BankOf(id)]);
    Insert(id, object);
    return kResultOk;
}

std::int32_t CGameObjectTable::AddObjectWithId(ObjectId& id, CGameObject* object)
{
    // The caller's id is written only after the insert, so a refused call leaves it without the
    // added bit.
    const ObjectId clientId = id | kClientObjectIdBit;
    const std::int32_t result = CheckNewId(clientId, object);
    if (result != kResultOk) {
        return result;
    }
    KeepCountersPast(clientId, m_counters[1]);
    Insert(clientId, object);
    id = clientId;
    return kResultOk;
}

std::int32_t CGameObjectTable::RemoveObject(ObjectId id)
{
    CGameObject* unused = nullptr;
    return TakeObject(id, unused);
}

std::int32_t CGameObjectTable::TakeObject(ObjectId id, CGameObject*& object)
{
    std::unique_ptr<Node>* link = FindLink(*this, id);
    if (!link) {
        return kResultBadId;
    }
    // The node is held locally while its successor takes its place; it is freed on return, but the
    // object it points to lives on.
    std::unique_ptr<Node> node = std::move(*link);
    *link = std::move(node->next);
    RefreshHead(ChainIndex(id));
    object = node->object;
    --m_count;
    return kResultOk;
}

void CGameObjectTable::GetIdCounters(std::uint32_t counters[4]) const
{
    for (int bank = 0; bank < 2; ++bank) {
        counters[2 * bank] = m_counters[bank].up;
        counters[2 * bank + 1] = m_counters[bank].down;
    }
}

void CGameObjectTable::SetIdCounters(const std::uint32_t counters[4])
{
    // A counter only moves on, never back over ids already handed out,
    // which AddObject would hand out again; values outside their range are
    // ignored.
    for (int bank = 0; bank < 2; ++bank) {
        const std::uint32_t up = counters[2 * bank];
        const std::uint32_t down = counters[2 * bank + 1];
        // One past the last low id is accepted, since it is how a used-up range is recorded.
        if (up <= kLowRangeLast + 1 && up > m_counters[bank].up) {
            m_counters[bank].up = up;
        }
        // Adding 1 admits 0x7F000000, the used-up state of the high range, and makes 0xFFFFFFFF
        // wrap to 0 and be refused.
        if (down + 1 >= kHighRangeFirst && down < m_counters[bank].down) {
            m_counters[bank].down = down;
        }
    }
}
