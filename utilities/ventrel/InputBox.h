#pragma once

#include <QString>

#include <functional>

// A question with a one-line answer: CAPTION as title, PROMPT above the
// field and PROPOSAL in it. Returns the answer, or PROPOSAL when the box is
// cancelled.
QString InputBox(const QString &Caption, const QString &Prompt, const QString &Proposal);

// Tests answer the boxes instead of a person: the answerer sees every box
// that would be shown and returns its answer. An empty function shows real
// boxes again.
using InputBoxAnswerer = std::function<QString(
    const QString &caption, const QString &prompt, const QString &proposal)>;
void SetInputBoxAnswerer(InputBoxAnswerer answerer);
