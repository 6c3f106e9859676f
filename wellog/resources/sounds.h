#pragma once

#include <QString>

// Sound effects: short files of the folder "sound" of the system folder, played
// asynchronously. The player is one for the process; the window layer installs the
// platform's (see sounds_ui.h), tests install one that records what was asked. Without a
// player nothing is heard.

class SoundPlayer
{
public:
    virtual ~SoundPlayer();
    // Starts playing the file at path and returns at once; a file that is missing or
    // cannot be played gives silence, never a message.
    virtual void Play(const QString &path) = 0;
    // Stops whatever is playing.
    virtual void Stop() = 0;
};

// Installs the player (not owned); nullptr leaves the program silent.
void SetSoundPlayer(SoundPlayer *player);
SoundPlayer *CurrentSoundPlayer();

// The local path of a file of the folder "sound" (letter case ignored where it exists).
QString SoundFilePath(const QString &name);

// Plays or stops a file of the folder "sound" whatever the settings say.
void PlaySoundFile(const QString &name);
void StopSound();

// The same, only while the sound effects are switched on (the program's "SystemCheck1",
// changed at once by the system settings). Every dialog with a sound goes through these two.
bool SoundEffectsOn();
void PlaySoundEffect(const QString &name);
void StopSoundEffect();
