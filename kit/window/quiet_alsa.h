// ALSA reports a missing sound card in nine lines of its own on stderr before SDL can say so in one.
#pragma once

namespace kit {

// Silences ALSA's own messages before the sound device is opened. Its error handler is process-wide,
// so it is set once, on the same library that SDL loads; without that library nothing happens.
void QuietAlsa();

}  // namespace kit
