// ALSA's own error messages, which it prints on standard error whenever a device fails to open (on
// a machine without a sound card, eight lines for the default output alone).
#pragma once

namespace demo3 {

// From now on ALSA keeps its messages to itself; SDL's error text still says what failed. SDL loads
// the same libasound, so this holds for its ALSA output too.
void silence_alsa_messages();

}  // namespace demo3
