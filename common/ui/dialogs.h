// The one way both programs ask for a file, a folder or a typed text, and a recorder for tests.
#pragma once

#include <QLineEdit>
#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace lumora {

enum class DialogKind { OpenFile, SaveFile, ExistingDirectory, Text };

struct RecordedDialog {
    DialogKind kind = DialogKind::OpenFile;
    QString caption;
    QString dir;    // files and folders: the proposed folder or file
    QString filter; // files: the filter
    QString label;  // text: the label
    QString text;   // text: the proposed text
    QLineEdit::EchoMode echoMode = QLineEdit::Normal;
    QWidget *parent = nullptr; // for comparison only; may no longer exist
};

// What the operator chose; accepted false is a cancelled dialog.
struct DialogAnswer {
    QString value;
    bool accepted = true;
};

class DialogsBackend {
public:
    virtual ~DialogsBackend() = default;
    virtual DialogAnswer ask(const RecordedDialog &request) = 0;
};

class Dialogs {
public:
    // Each returns an empty text when cancelled.
    static QString getOpenFileName(QWidget *parent, const QString &caption, const QString &dir = {},
                                   const QString &filter = {});
    static QString getSaveFileName(QWidget *parent, const QString &caption, const QString &dir = {},
                                   const QString &filter = {});
    static QString getExistingDirectory(QWidget *parent, const QString &caption, const QString &dir = {});
    // Password prompts pass QLineEdit::Password. *ok tells OK from Cancel.
    static QString getText(QWidget *parent, const QString &caption, const QString &label,
                           QLineEdit::EchoMode echoMode = QLineEdit::Normal, const QString &text = {},
                           bool *ok = nullptr);

    // nullptr restores the real dialogs.
    static void setBackend(DialogsBackend *backend);
    static DialogsBackend *backend();
};

// Records every dialog and answers from a script: queued answers first, then a cancel.
// Installs itself on construction and puts the previous backend back on destruction.
class DialogsRecorder : public DialogsBackend {
public:
    DialogsRecorder();
    ~DialogsRecorder() override;
    DialogsRecorder(const DialogsRecorder &) = delete;
    DialogsRecorder &operator=(const DialogsRecorder &) = delete;

    DialogAnswer ask(const RecordedDialog &request) override;

    void answerNext(const QString &value) { m_answers.append({value, true}); }
    void cancelNext() { m_answers.append({QString(), false}); }
    // Runs after a dialog is recorded and before it is answered.
    void setOnDialog(std::function<void(const RecordedDialog &)> callback)
    {
        m_onDialog = std::move(callback);
    }

    int count() const { return int(dialogs.size()); }
    const RecordedDialog &last() const { return dialogs.last(); }

    QList<RecordedDialog> dialogs;

private:
    QList<DialogAnswer> m_answers;
    std::function<void(const RecordedDialog &)> m_onDialog;
    DialogsBackend *m_previous = nullptr;
};

} // namespace lumora
