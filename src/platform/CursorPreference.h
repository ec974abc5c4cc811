// The preference "DontMoveCursor", read once at start-up: while it is set,
// panels do not move the pointer onto their focused control. It is on until
// the preferences say otherwise.
#pragma once

extern bool DontMoveCursor;
