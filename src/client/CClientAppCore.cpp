#include "client/CClientAppCore.h"

#include "net/CNetLayer.h"

CClientAppCore::CClientAppCore() = default;
CClientAppCore::~CClientAppCore() = default;
