// A handler that drops every message, installed through ALSA's own hook.
#include "platform/realtime/alsa_messages.h"

#include <alsa/asoundlib.h>

namespace demo3 {
namespace {

void drop_message(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void silence_alsa_messages() { snd_lib_error_set_handler(&drop_message); }

}  // namespace demo3
