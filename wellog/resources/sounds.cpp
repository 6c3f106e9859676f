/*
 * Sends sound requests to a single player pointer for the whole process. The pointer starts null,
 * and playing or stopping then does nothing. The effect functions also look up the sound switch on
 * each call.
 */
#include "wellog/resources/sounds.h"

#include "platform/files.h"
#include "platform/text.h"
#include "wellog/resources/program_switches.h"

namespace {

SoundPlayer *&Player()
{
    static SoundPlayer *player = nullptr;
    return player;
}

} // namespace

SoundPlayer::~SoundPlayer() = default;

void SetSoundPlayer(SoundPlayer *player)
{
    Player() = player;
}

SoundPlayer *CurrentSoundPlayer()
{
    return Player();
}

QString SoundFilePath(const QString &name)
{
    return SystemPath(ToCp932(QStringLiteral("sound/") + name));
}

void PlaySoundFile(const QString &name)
{
    // An empty name would yield the path of the folder itself, so it is dropped here.
    if (Player() && !name.isEmpty())
        Player()->Play(SoundFilePath(name));
}

void StopSound()
{
    if (Player())
        Player()->Stop();
}

bool SoundEffectsOn()
{
    return ProgramSwitches().Sounds();
}

void PlaySoundEffect(const QString &name)
{
    if (SoundEffectsOn())
        PlaySoundFile(name);
}

void StopSoundEffect()
{
    if (SoundEffectsOn())
        StopSound();
}
