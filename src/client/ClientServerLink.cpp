#include "client/ClientServerLink.h"

#include "client/CClientExoApp.h"

bool ClientServerLink::IsLoadingModule() const
{
    // The client loads no module of its own yet.
    return false;
}

bool ClientServerLink::IsBlocking() const
{
    return false;
}

void ClientServerLink::ChangePauseBit(std::uint8_t bit, bool on, const std::vector<ObjectId>&)
{
    m_app.SetPauseBit(bit, on ? 1 : 0, nullptr);
}
