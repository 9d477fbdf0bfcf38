// The sound setup dialog on the whole terminal (ncurses). The terminal is given back on every way out.
#pragma once

#include <string>

#include "platform/realtime/key_latch.h"
#include "platform/realtime/sound_setup_menu.h"
#include "platform/realtime/terminal_guard.h"

namespace demo3 {

enum class DialogEnd { accepted, left, failed };

// Runs until Enter (accepted), Esc or a signal's key (left), or a terminal problem (failed, with the
// reason in `error`): standard input and output must both be a terminal.
DialogEnd run_sound_setup_dialog(SoundSetupMenu& menu, const KeyLatch& keys, TerminalGuard& terminal,
                                 std::string& error);

}  // namespace demo3
