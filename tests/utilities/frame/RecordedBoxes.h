#pragma once

#include "platform/core/SilentAbort.h"
#include "utilities/frame/UtilityMessages.h"

#include <QStringList>

// While it lives, the utilities' message boxes are answered with ANSWER and
// their texts recorded in BOXES, and errors that a command reports go to
// ERRORS instead of a box.
class RecordedBoxes
{
public:
    RecordedBoxes()
    {
        SetErrorReporter([this](const QString &message) { errors << message; });
        SetUtilityMessageAnswerer([this](QMessageBox::Icon, const QString &, const QString &text,
                                      QMessageBox::StandardButtons) {
            boxes << text;
            return answer;
        });
    }
    ~RecordedBoxes()
    {
        SetErrorReporter({});
        SetUtilityMessageAnswerer({});
    }
    RecordedBoxes(const RecordedBoxes &) = delete;
    RecordedBoxes &operator=(const RecordedBoxes &) = delete;

    QStringList errors;
    QStringList boxes;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
};
