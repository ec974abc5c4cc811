// A connected player's record on the server.
#pragma once

class CQVSClient {};
