#pragma once

#include <memory>

#include <QObject>
#include <QString>

class QAudioSink;
class QBuffer;

// Plays the jingle of a scene once, synthesized in memory; silent on a machine without an
// audio output.
class JinglePlayer : public QObject
{
    Q_OBJECT

public:
    explicit JinglePlayer(QObject *parent = nullptr);
    ~JinglePlayer() override;

    // Starts the jingle of a theme; false when nothing can be heard.
    bool Play(const QString &theme);
    void Stop();

private:
    QAudioSink *m_sink = nullptr;
    QBuffer *m_buffer = nullptr;
};
