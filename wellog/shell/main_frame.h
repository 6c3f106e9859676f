#pragma once

#include <map>

#include <QMainWindow>

#include "wellog/shell/frame_rules.h"
#include "wellog/shell/wellog_doc.h"

class QAction;
class QToolBar;
class QTimer;
class CWellogView;
class Owner;

// A frame that opens where it was left: the placement stored when it closed.
class CPersistentFrame : public QMainWindow
{
    Q_OBJECT
public:
    explicit CPersistentFrame(QWidget *parent = nullptr);

    // Shows the frame in the stored placement.
    void ShowWithStoredPlacement();
    // The placement of the frame as it stands now.
    FramePlacement CurrentPlacement() const;
};

// The main frame: menu bar, toolbar and the main view.
class CMainFrame : public CPersistentFrame
{
    Q_OBJECT
public:
    // owner: the start-up messages' owner for the view (a message box when null).
    explicit CMainFrame(QWidget *parent = nullptr, Owner *owner = nullptr);
    ~CMainFrame() override;

    CWellogView *View() const { return m_view; }
    CWellogDoc &Document() { return m_document; }
    QToolBar *ToolBar() const { return m_toolbar; }
    QAction *Action(int command) const;
    // Re-evaluates the enable and check rules of every menu item and toolbar button.
    void UpdateCommandUi();
    // Runs a command as the menu would.
    void RunCommand(int command);
    // Closing without the end dialog (the session ends, a terminate signal).
    void CloseWithoutAsking();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildMenus();
    void BuildToolbar();
    void OpenMenuBar();
    void ToggleToolbar();
    void UpdateMinimumSize(int listBaseWidth);

    CWellogDoc m_document;
    CWellogView *m_view = nullptr;
    QToolBar *m_toolbar = nullptr;
    std::map<int, QAction *> m_actions;
    QTimer *m_uiTimer = nullptr;
    bool m_askOnClose = true;
    bool m_altAlone = false;  // Alt is down and no other key came since
};
