// The store panel: buying from and selling to a merchant. The in-game
// director makes it with the in-game panels, owns it and hands it the store
// and the customer each time it shows it.
#pragma once

#include "game/CGameObject.h"
#include "gui/CQVGuiPanel.h"

class CQVGuiStore : public CQVGuiPanel {
public:
    explicit CQVGuiStore(CQVGuiDirector* director) : CQVGuiPanel(director) {}

    // The server store shown and the creature who buys and sells.
    void SetStore(ObjectId store, ObjectId customer)
    {
        m_store = store;
        m_customer = customer;
    }
    ObjectId GetStore() const { return m_store; }
    ObjectId GetCustomer() const { return m_customer; }

private:
    ObjectId m_store = kInvalidObjectId;
    ObjectId m_customer = kInvalidObjectId;
};
