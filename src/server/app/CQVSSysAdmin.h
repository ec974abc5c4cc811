// The server's record of an administrator connection: it may send
// administration text and receives the administrator answers.
#pragma once

#include "server/app/CQVSClient.h"

class CQVSSysAdmin : public CQVSClient {
public:
    explicit CQVSSysAdmin(std::uint32_t playerId) : CQVSClient(playerId) {}

    CQVSSysAdmin* AsSysAdmin() override { return this; }
};
