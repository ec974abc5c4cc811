#include "net/CBaseExoApp.h"

CBaseExoApp::~CBaseExoApp() = default;
