#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include "event/event_scene.h"

// The window of the event program: plays its scene once and closes by itself; any key
// or click closes it at once.
class EventWindow : public QWidget
{
    Q_OBJECT

public:
    // length: how long the scene plays before the window closes by itself.
    explicit EventWindow(const EventScene &scene, double length = kSceneSeconds, QWidget *parent = nullptr);

    // Seconds since the scene started.
    double Elapsed() const;

signals:
    void Finished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Tick();

    EventScene m_scene;
    double m_length;
    QElapsedTimer m_clock;
    QTimer m_frames;
    bool m_finished = false;
};
