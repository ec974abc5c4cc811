// What the feedback reports ask of the client application: the general
// reports by feedback id.
#include <memory>

#include "client/CClientExoApp.h"
#include "server/commands/CQVMessageData.h"

// The lines of the feedback ids are the feedback display's; until it comes,
// the report is read whole and its bundle let go.
void CClientExoApp::ShowFeedbackMessage(std::int32_t, std::unique_ptr<CQVMessageData>, const CExoText&) {}
