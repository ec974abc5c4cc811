// The action runner's dispatch table: for each action type, the handler
// that carries it out and the kinds of object that may run it. Handlers take
// the object and the entry and answer an action result (1 in progress,
// 2 done, 3 failed, 4 back to the tail). A type without a handler fails.
#pragma once

#include <array>
#include <cstdint>

class CQVSObject;
class CQVSQueuedAction;

class CQVSActionHandlerTable {
public:
    using Handler = std::int32_t (*)(CQVSObject& object, CQVSQueuedAction& entry);

    // Who may run an action type; everyone else gets result 3.
    enum class Actors : std::uint8_t {
        kNobody,
        kAny,
        kCreatures,
        kPlaceablesAndCreatures,
        // Creatures a player controls.
        kControlledCreatures,
    };

    struct Entry {
        Actors actors = Actors::kNobody;
        Handler handler = nullptr;
    };

    static constexpr std::int32_t kTypeCount = 66;

    // The table with every handler the server has.
    CQVSActionHandlerTable();

    const Entry& Get(std::int32_t type) const;
    // Replaces one type's entry; the previous one is given back.
    Entry Set(std::int32_t type, Entry entry);

private:
    std::array<Entry, kTypeCount> m_entries{};
};

// The server's one table.
CQVSActionHandlerTable& GetActionHandlerTable();

// The handlers any server object may run: animations, speech, waiting,
// conversations, giving and taking items, doors, placeables and locks.
void RegisterObjectActionHandlers(CQVSActionHandlerTable& table);
