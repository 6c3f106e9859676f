/*
 * Renders a theme's notes to 16-bit mono samples in memory and lets a Qt audio sink pull them from
 * a buffer. Play ends the previous jingle first, then gives up with false if the theme has no
 * notes, no output exists or the device refuses the format.
 */
#include "event/jingle_player.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

#include "tools/soundgen/jingles.h"

JinglePlayer::JinglePlayer(QObject *parent) : QObject(parent) {}

JinglePlayer::~JinglePlayer()
{
    Stop();
}

bool JinglePlayer::Play(const QString &theme)
{
    Stop();
    const Jingle jingle = EventJingle(theme);
    if (jingle.notes.empty())
        return false;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return false;
    QAudioFormat format;
    format.setSampleRate(kSoundRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        return false;
    const std::vector<std::int16_t> samples = RenderJingle(jingle, kSoundRate);
    m_buffer = new QBuffer(this);
    // setData copies the bytes, so the local samples may go when Play returns.
    m_buffer->setData(reinterpret_cast<const char *>(samples.data()), qsizetype(samples.size() * sizeof(std::int16_t)));
    m_buffer->open(QIODevice::ReadOnly);
    m_sink = new QAudioSink(device, format, this);
    m_sink->start(m_buffer);
    return true;
}

void JinglePlayer::Stop()
{
    // The sink goes before the buffer it reads from.
    if (m_sink) {
        m_sink->stop();
        delete m_sink;
        m_sink = nullptr;
    }
    delete m_buffer;
    m_buffer = nullptr;
}
