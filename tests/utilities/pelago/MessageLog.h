/*
 * Answers the utilities' message boxes in tests: while an instance lives, every box gets OK and
 * its text is kept in texts.
 */
#pragma once

#include "utilities/frame/UtilityMessages.h"

#include <QStringList>

// Answers every message box with OK and keeps its text.
class MessageLog
{
public:
    MessageLog()
    {
        SetUtilityMessageAnswerer([this](QMessageBox::Icon, const QString &, const QString &text,
                                      QMessageBox::StandardButtons) {
            texts << text;
            return QMessageBox::Ok;
        });
    }
    // The lambda captures this, so the answerer is cleared on destruction and copies are
    // forbidden.
    ~MessageLog() { SetUtilityMessageAnswerer(nullptr); }
    MessageLog(const MessageLog &) = delete;
    MessageLog &operator=(const MessageLog &) = delete;

    QStringList texts;
};
