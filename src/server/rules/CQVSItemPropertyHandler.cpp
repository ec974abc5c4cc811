#include "server/rules/CQVSItemPropertyHandler.h"

std::int32_t CQVSItemPropertyHandler::ApplyPropertyByType(CQVSItem*, CQVItemPropertyEntry*, CQVSCreature*,
                                                          std::int32_t, std::int32_t)
{
    return 0;
}

std::int32_t CQVSItemPropertyHandler::RemovePropertyByType(CQVSItem*, CQVItemPropertyEntry*, CQVSCreature*,
                                                           std::int32_t)
{
    return 0;
}
