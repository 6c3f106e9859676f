#pragma once

#include <string_view>

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include "fenl_export.h"

// The picture controls: pictures by name from the picture store ("BmpDraw"), pictures
// from bitmap files of the system folder ("BmpDraw2"), flat picture buttons that light up
// under the pointer ("BmpButton" and its sisters), the container frame around the diary
// window ("TAKKU") and a title strip ("Header").

// "BmpDraw": shows the picture named by its text. Dragging it drags its window.
class FENL_EXPORT BmpDraw : public QWidget
{
    Q_OBJECT
public:
    explicit BmpDraw(const QString &pictureName = {}, QWidget *parent = nullptr);

    QString Text() const { return m_text; }
    // An empty name is ignored; another name is shown at once.
    void SetText(const QString &pictureName);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_text;
    bool m_dragging = false;
    QPoint m_dragOffset;
};

// Reads a bitmap file of the system folder (name in code page 932) after checking that
// its headers are whole and tell the truth about the bytes that follow. A null image for
// a missing, short or inconsistent file.
FENL_EXPORT QImage LoadBmpFile(std::string_view name);
// The same check on the bytes of a file.
FENL_EXPORT bool IsValidBmp(const QByteArray &bytes);

// Where a picture of size picture is drawn in a window of size window: fitted keeps the
// proportions at the largest size that fits, centred along the other axis; otherwise each
// axis keeps the picture's size, centred, or is squeezed to the window where it is larger.
FENL_EXPORT QRect PictureDrawRect(QSize window, QSize picture, bool fitted);

// "BmpDraw2": shows a bitmap file of the system folder on white.
class FENL_EXPORT BmpDraw2 : public QWidget
{
    Q_OBJECT
public:
    explicit BmpDraw2(QWidget *parent = nullptr);

    QString Text() const { return m_text; }
    // Loads the file (name as the program writes it); an unusable file shows nothing.
    void SetText(const QString &fileName);
    bool HasPicture() const { return !m_picture.isNull(); }
    QSize PictureSize() const { return m_picture.size(); }
    // The window style bit 1: scale the picture to fit with its proportions kept.
    void SetFitted(bool fitted);
    bool IsFitted() const { return m_fitted; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QImage m_picture;
    bool m_fitted = false;
};

// "BmpButton": a flat button showing the picture named by its text, one pixel inside. It
// shows a raised edge while the pointer is over it and a sunken one while it is pressed,
// and emits clicked with its control id when released over itself.
class FENL_EXPORT BmpButton : public QWidget
{
    Q_OBJECT
public:
    enum State { Normal = 0, Pressed = 1, Hover = 2 };

    explicit BmpButton(const QString &text = {}, int id = 0, QWidget *parent = nullptr);

    QString Text() const { return m_text; }
    void SetText(const QString &text);
    int Id() const;
    State CurrentState() const { return m_state; }
    bool HasCapture() const { return m_capture; }
    QSize sizeHint() const override;

    // How often the button looks whether the pointer has left it while it is lit.
    static constexpr int kHoverCheckMs = 30;

signals:
    void clicked(int id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

    // The picture drawn for the current state and where; BmpButton2 draws its three
    // pictures edge to edge.
    virtual QString CurrentPictureName() const;
    virtual QPoint PictureOrigin() const;
    virtual bool DrawsEdge() const { return true; }
    // The pressed edge of the library's own buttons ends one pixel earlier.
    virtual bool ShortPressedEdge() const { return false; }
    bool ShowsPressed() const { return m_capture && m_state == Pressed; }

private slots:
    void CheckPointer();

private:
    bool IsInside(QPoint point) const;
    void SetState(State state);

    QString m_text;
    State m_state = Normal;
    bool m_capture = false;
    QTimer m_hoverTimer;
};

// "BmpButtonDLL": the same for the library's own pictures (the calendar's buttons).
class FENL_EXPORT BmpButtonDLL : public BmpButton
{
    Q_OBJECT
public:
    explicit BmpButtonDLL(const QString &text = {}, int id = 0, QWidget *parent = nullptr);

protected:
    bool ShortPressedEdge() const override { return true; }
};

// "BmpButton2": three pictures named by the text as a stem: stem + "_PUSH" while pressed,
// "_OVER" while the pointer is over it, "_DEF" otherwise, drawn at (0, 0) without edge.
class FENL_EXPORT BmpButton2 : public BmpButton
{
    Q_OBJECT
public:
    explicit BmpButton2(const QString &stem = {}, int id = 0, QWidget *parent = nullptr);

protected:
    QString CurrentPictureName() const override;
    QPoint PictureOrigin() const override { return {0, 0}; }
    bool DrawsEdge() const override { return false; }
};

// "BmpButton2DLL": the same for the library's own pictures.
class FENL_EXPORT BmpButton2DLL : public BmpButton2
{
    Q_OBJECT
public:
    explicit BmpButton2DLL(const QString &stem = {}, int id = 0, QWidget *parent = nullptr);
};

// "TAKKU": the frame around the diary window, with its shadow on the right and below.
// Children are placed inside by their parent.
class FENL_EXPORT TAKKU : public QWidget
{
    Q_OBJECT
public:
    explicit TAKKU(QWidget *parent = nullptr);

    // Message WM_USER + 1: the colour table of the diary window; repaints.
    void SetColorTable(const QList<QColor> &colors);
    const QList<QColor> &ColorTable() const { return m_colors; }
    // Message WM_USER: presses the child with control id n + 1000 (a left-button press
    // at its origin).
    bool PressChild(int n);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QColor> m_colors;
};

// The frame of TAKKU drawn over a window of the given size.
FENL_EXPORT void PaintTakkuFrame(QPainter &painter, QSize size);

// "Header": a bevelled strip with its text in outlined bold italic once a colour table
// was set.
class FENL_EXPORT Header : public QWidget
{
    Q_OBJECT
public:
    explicit Header(const QString &text = {}, QWidget *parent = nullptr);

    QString Text() const { return m_text; }
    void SetText(const QString &text);
    void SetColorTable(const QList<QColor> &colors);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QList<QColor> m_colors;
};
