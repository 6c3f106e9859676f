#include "wellog/resources/sounds_ui.h"

#include <memory>

#include <QCoreApplication>
#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include "wellog/resources/sounds.h"

namespace {

// One effect at a time, as the platform's asynchronous play does: a new sound replaces
// the one still playing.
class QtSoundPlayer : public QObject, public SoundPlayer
{
public:
    explicit QtSoundPlayer(QObject *parent) : QObject(parent) {}
    ~QtSoundPlayer() override
    {
        if (CurrentSoundPlayer() == this)
            SetSoundPlayer(nullptr);
    }

    void Play(const QString &path) override
    {
        Stop();
        if (!QFileInfo(path).isFile() || QMediaDevices::audioOutputs().isEmpty())
            return;
        m_effect = std::make_unique<QSoundEffect>();
        m_effect->setSource(QUrl::fromLocalFile(path));
        m_effect->play();
    }

    void Stop() override
    {
        if (m_effect)
            m_effect->stop();
        m_effect.reset();
    }

private:
    std::unique_ptr<QSoundEffect> m_effect;
};

} // namespace

void InstallSystemSoundPlayer()
{
    // The application owns the player, so the effect goes before the multimedia back end.
    if (QCoreApplication::instance())
        SetSoundPlayer(new QtSoundPlayer(QCoreApplication::instance()));
}
