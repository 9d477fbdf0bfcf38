// The console lines of the sound system's start-up and shutdown, as a run without warnings prints them.
#pragma once

#include <string>

namespace demo3::testing {

inline const std::string kSoundStartLines =
    "Initializing: Grumbling Ravens Underground Music Broadcast Lounge (G.R.U.M.B.L)\n"
    "G.R.U.M.B.L loaded.\n"
    "Backgroundplay inited.\n"
    "Channels loaded.\n"
    "Loading: G.R.U.M.B.L Music\n"
    "Mu6 loaded.\n"
    "Setting refreshrate!\n"
    "Soitan musiikkia!\n";

inline const std::string kSoundShutdownLines = "Stop...\nFree...\nRemove...\nStop background...\nClose.\n";

}  // namespace demo3::testing
