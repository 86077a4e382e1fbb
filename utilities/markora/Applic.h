#pragma once

#include "utilities/frame/UtilityFrame.h"

#include <functional>

class QAction;

// The formatting choice of the last question: "RTF" keeps the formats, "TXT"
// takes the plain text.
extern QString ExportMode;

// Markora's window: the frame of the text utilities around the HTML export.
// A dropped, named or pasted document becomes "TEST.html", whose source the
// editing area then shows; F9 previews the edited source in the browser.
class TApp_Markora : public UtilityFrame
{
    Q_OBJECT

public:
    explicit TApp_Markora(QWidget *parent = nullptr);
    ~TApp_Markora() override;

    // The folder of the work files: the program folder when it can be
    // written, else a private folder of the user's own.
    static QString WorkFolderFor(const QString &programFolder);
    QString workFolder() const { return workFolder_; }
    QString workFile(const QString &name) const;

    // The formatting question; sets ExportMode.
    void AskExportMode();
    // F9: writes the edited source to "TEST.html" and opens it.
    bool Action_TestExecute();

    // How a page is opened for the preview; tests record it instead. Returns
    // false when nothing could open it.
    using DocumentOpener = std::function<bool(const QString &fileName)>;
    static void SetDocumentOpener(DocumentOpener opener);

protected:
    void openDroppedFile(const QString &fileName) override;
    void openCommandLineFile(const QString &fileName) override;
    void pasteAndProcess(const QMimeData &source) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    QAction *Action_Test = nullptr;

private:
    void convert(const QString &sourceFile);
    void deleteWorkFiles() const;

    QString workFolder_;
};
