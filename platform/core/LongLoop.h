#pragma once

#include <QObject>

// Guards a long loop on the user-interface thread (replace all, a long
// conversion). While it lives: a wait cursor is shown, Esc presses are
// recorded whichever window is active (also where Esc is a window's
// shortcut) and all other user input is held back, so no command can run in
// the middle of the loop. Everything is restored when it goes out of scope,
// on every exit path.
class LongLoop : public QObject
{
public:
    explicit LongLoop(bool waitCursor = true);
    ~LongLoop() override;
    LongLoop(const LongLoop &) = delete;
    LongLoop &operator=(const LongLoop &) = delete;

    // Processes pending events once; true when Esc was pressed since the
    // loop began (the press is remembered).
    bool escapePressed();

    // Tests: behave as if Esc had been pressed.
    void simulateEscape() { escape_ = true; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool escape_ = false;
    bool waitCursor_ = false;
};
