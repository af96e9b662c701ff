#pragma once
// The seam through which the program asks the user: message boxes and file
// dialogs. The handlers call it; the real one shows Qt's dialogs, tests put
// a scripted one in its place.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// Parameters of one file dialog, as the commands give them.
struct FileDialogParams {
    bool open = true;  // file-open, or file-save
    QString title;  // the dialog's title; empty for Qt's own ("Open", "Save As")
    QString defaultExt;  // appended to a name typed without extension ("bmp"), or empty
    QString initialName;  // initial file name: a full path, or empty
    bool overwritePrompt = false;  // ask before returning an existing file (save)
    // With the prompt: whether a name can be saved at all. A name that
    // cannot (an extension no picture type is saved with) is returned
    // without asking, for the save to say why; the existing file is never
    // offered for replacing by a save that would fail. Unset: every name.
    std::function<bool(const QString& path)> canSave;
    // Filter in the "desc|patterns|desc|patterns||" form; the first entry
    // is selected when the dialog opens.
    QString filter;
};

class AskUser {
public:
    enum class Icon { None, Exclamation };
    // The answers to a question about unsaved changes.
    enum class SaveAnswer { Save, Discard, Cancel };

    virtual ~AskUser() = default;

    // A modal message with one OK button, titled caption, owned by owner;
    // informative, when given, is shown below text in smaller words (the
    // file and the reason of a failure).
    virtual void MessageBox(QWidget* owner, const QString& text, const QString& caption, Icon icon,
                            const QString& informative = QString()) = 0;
    // A modal file dialog owned by owner: the confirmed full path, or
    // nothing when it was cancelled, closed or failed.
    virtual std::optional<QString> FileDialog(QWidget* owner, const FileDialogParams& params) = 0;
    // A modal question with Save, Discard and Cancel buttons (the changes
    // of a document about to close); closing the box is Cancel.
    virtual SaveAnswer AskSaveChanges(QWidget* owner, const QString& text, const QString& caption,
                                      const QString& informative = QString()) = 0;
    // A modal question with a button for each of buttons (their texts,
    // with a mnemonic each; the first is the default, the last the answer
    // of Escape and of closing the box): the index of the one chosen.
    virtual int Choose(QWidget* owner, const QString& text, const QString& caption, const QStringList& buttons,
                       const QString& informative = QString()) = 0;
    // Does ahead of time, while the caller waits for other work anyway,
    // what the first message box of a run costs (the style's button icon,
    // the fonts and the layout of a box), so that a MessageBox that may
    // follow opens at once. Shows nothing; the default does nothing.
    virtual void PrepareMessageBox(QWidget* owner) { (void)owner; }

    // The seam the program uses now; the real one unless replaced.
    static AskUser& Current();
    // Puts another seam in place (null restores the real one); returns the
    // one that was in place.
    static AskUser* Replace(AskUser* seam);
};
