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

void ClientServerLink::SetInputActive(std::int32_t on, std::int32_t flush)
{
    m_app.SetInputActive(on, flush);
}

void ClientServerLink::QueueMovie(const CExoText& name)
{
    m_app.QueueMovie(name);
}
