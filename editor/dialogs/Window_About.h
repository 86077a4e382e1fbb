#pragma once

#include "editor/dialogs/EditorDialog.h"

#include <QDateTime>
#include <QString>

class QAction;
class QFrame;
class QLabel;
class QPushButton;

// The About box. It is the last window created at start-up, and its create
// handler finishes the start-up: every setting read, the undo ring built,
// the menu entries of the program's own files enabled, the start document
// opened and the dialog texts applied.
class TForm_About : public EditorDialog
{
    Q_OBJECT

public:
    explicit TForm_About(QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label9 = nullptr; // the web page
    QLabel *Label4 = nullptr;
    QFrame *Bevel1 = nullptr;
    QPushButton *Button2 = nullptr; // OK
    QPushButton *Button3 = nullptr; // Details
    QPushButton *Button1 = nullptr; // Credits
    QAction *Action1 = nullptr; // Esc

    void FormCreate();
    void Button2Click();
    void Action1Execute();
    void Button3Click();
    void Button1Click();
    void Image1DblClick();
    void Label9Click();

protected:
    void FitContents() override;
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

extern TForm_About *Form_About;

// The version the box shows.
extern const char *const AboutVersion; // "Version 3.03"
// The project's web page.
extern const char *const AboutWebPage;

// The details message: the program folder (with its trailing separator),
// the program file's time stamp in the system's format, and the version of
// the editing control.
QString AboutDetailsText(
    const QString &ProgramFolder, const QDateTime &Built, const QString &ControlVersion);
QString CreditsText();

// Shows the details of the running program and the credits.
void ShowAboutDetails();
void ShowCredits();
