// The server's AI master: it schedules and delivers the events that make
// server objects act. This form keeps only what the script machine reports
// to it: the names of the scripts that have started, for diagnostics.
#pragma once

#include "exobase/CExoText.h"

class CQVSAIMaster {
public:
    // Appends the name and a comma to the started-scripts text.
    void NoteStartedScript(const CExoText& name);
    const CExoText& GetStartedScripts() const { return m_startedScripts; }

private:
    CExoText m_startedScripts;
};
