/*
 * Supplies the neutral answers an application side inherits when it overrides nothing: zero, false
 * or null, and calls that do nothing.
 */
#include "net/CBaseExoApp.h"

CBaseExoApp::~CBaseExoApp() = default;

float CBaseExoApp::GetUpdateRate() const
{
    return 0.0f;
}

bool CBaseExoApp::IsReady() const
{
    return false;
}

void CBaseExoApp::EndGame() {}

void* CBaseExoApp::GetAuxiliaryObject() const
{
    return nullptr;
}

const CExoLocText* CBaseExoApp::GetModuleDescription() const
{
    return nullptr;
}

std::uint32_t CBaseExoApp::GetStartTicks() const
{
    return 0;
}

void CBaseExoApp::SetClientFlag(std::uint32_t) {}
