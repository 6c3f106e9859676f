#pragma once

// Installs the platform's sound player (QSoundEffect) as the program's player, owned by
// the application object. It stays silent on a machine without an audio output and for
// files that are missing.
void InstallSystemSoundPlayer();
