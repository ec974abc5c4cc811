/*
 * Holds the single definition of the flag, which starts as true.
 */
#include "platform/CursorPreference.h"

bool DontMoveCursor = true;
