/*
 * Plays one scene in a fixed-size window. The first show starts the clock, and a repeating timer
 * then asks for repaints, each drawing the scene at the time elapsed, so a late tick skips ahead
 * instead of slowing the scene. Timeout, key and click all go through close(), which leaves
 * closeEvent to stop the timer and report the end.
 */
#include "event/event_window.h"

#include <QKeyEvent>
#include <QPainter>

EventWindow::EventWindow(const EventScene &scene, double length, QWidget *parent)
    : QWidget(parent), m_scene(scene), m_length(length)
{
    setObjectName(QStringLiteral("EventWindow"));
    setWindowTitle(SceneTitle(scene));
    setFixedSize(kSceneWidth, kSceneHeight);
    // Qt no longer clears the background before a paint, so the scene has to cover the whole
    // window.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::PointingHandCursor);
    m_frames.setInterval(33);
    connect(&m_frames, &QTimer::timeout, this, &EventWindow::Tick);
}

double EventWindow::Elapsed() const
{
    return m_clock.isValid() ? m_clock.elapsed() / 1000.0 : 0.0;
}

void EventWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    DrawEventScene(p, rect(), m_scene, Elapsed());
}

void EventWindow::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    close();
}

void EventWindow::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    close();
}

void EventWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A later show keeps the running clock, so the scene goes on rather than restarting.
    if (!m_clock.isValid())
        m_clock.start();
    m_frames.start();
}

void EventWindow::closeEvent(QCloseEvent *event)
{
    m_frames.stop();
    QWidget::closeEvent(event);
    if (!m_finished) {
        m_finished = true;
        emit Finished();
    }
}

void EventWindow::Tick()
{
    if (Elapsed() >= m_length) {
        close();
        return;
    }
    update();
}
