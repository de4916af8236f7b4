/*
 * Each Dialogs call packs its arguments into a RecordedDialog and passes it to ask, which goes to
 * the installed DialogsBackend when one is set and otherwise opens the Qt dialog. An answer that
 * is not accepted always reaches the caller as an empty text. DialogsRecorder installs itself on
 * construction, remembers the backend it replaced, and answers from its queue.
 */
#include "dialogs.h"

#include <QFileDialog>
#include <QInputDialog>

namespace lumora {

namespace {

// The one backend shared by every Dialogs call; null means the real Qt dialogs open.
DialogsBackend *g_backend = nullptr;

DialogAnswer askReal(const RecordedDialog &request)
{
    QString value;
    bool ok = false;
    switch (request.kind) {
    case DialogKind::OpenFile:
        value = QFileDialog::getOpenFileName(request.parent, request.caption, request.dir, request.filter);
        // The file and folder dialogs give an empty path on cancel, so an empty path counts as not
        // accepted.
        ok = !value.isEmpty();
        break;
    case DialogKind::SaveFile:
        value = QFileDialog::getSaveFileName(request.parent, request.caption, request.dir, request.filter);
        ok = !value.isEmpty();
        break;
    case DialogKind::ExistingDirectory:
        value = QFileDialog::getExistingDirectory(request.parent, request.caption, request.dir);
        ok = !value.isEmpty();
        break;
    // Only the text dialog reports OK itself, so an empty text confirmed with OK is still
    // accepted.
    case DialogKind::Text:
        value = QInputDialog::getText(request.parent, request.caption, request.label, request.echoMode,
                                      request.text, &ok);
        break;
    }
    // A refused answer carries no text, whatever the dialog returned.
    return {ok ? value : QString(), ok};
}

DialogAnswer ask(const RecordedDialog &request)
{
    return g_backend ? g_backend->ask(request) : askReal(request);
}

} // namespace

QString Dialogs::getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter)
{
    RecordedDialog request;
    request.kind = DialogKind::OpenFile;
    request.parent = parent;
    request.caption = caption;
    request.dir = dir;
    request.filter = filter;
    const DialogAnswer answer = ask(request);
    // A backend may return a value with accepted false; the caller still gets an empty text.
    return answer.accepted ? answer.value : QString();
}

QString Dialogs::getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter)
{
    RecordedDialog request;
    request.kind = DialogKind::SaveFile;
    request.parent = parent;
    request.caption = caption;
    request.dir = dir;
    request.filter = filter;
    const DialogAnswer answer = ask(request);
    return answer.accepted ? answer.value : QString();
}

QString Dialogs::getExistingDirectory(QWidget *parent, const QString &caption, const QString &dir)
{
    RecordedDialog request;
    request.kind = DialogKind::ExistingDirectory;
    request.parent = parent;
    request.caption = caption;
    request.dir = dir;
    const DialogAnswer answer = ask(request);
    return answer.accepted ? answer.value : QString();
}

QString Dialogs::getText(QWidget *parent, const QString &caption, const QString &label,
                         QLineEdit::EchoMode echoMode, const QString &text, bool *ok)
{
    RecordedDialog request;
    request.kind = DialogKind::Text;
    request.parent = parent;
    request.caption = caption;
    request.label = label;
    request.echoMode = echoMode;
    request.text = text;
    const DialogAnswer answer = ask(request);
    // ok may be null; the caller then cannot tell a cancel from an empty text accepted with OK.
    if (ok)
        *ok = answer.accepted;
    return answer.accepted ? answer.value : QString();
}

void Dialogs::setBackend(DialogsBackend *backend)
{
    g_backend = backend;
}

DialogsBackend *Dialogs::backend()
{
    return g_backend;
}

DialogsRecorder::DialogsRecorder() : m_previous(Dialogs::backend())
{
    Dialogs::setBackend(this);
}

DialogsRecorder::~DialogsRecorder()
{
    // A backend installed after this recorder stays in place; only the recorder's own slot is
    // handed back.
    if (Dialogs::backend() == this)
        Dialogs::setBackend(m_previous);
}

DialogAnswer DialogsRecorder::ask(const RecordedDialog &request)
{
    dialogs.append(request);
    // The callback sees the stored copy before any answer is taken from the queue.
    if (m_onDialog)
        m_onDialog(dialogs.last());
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    // Once the queue is empty, every further dialog is answered as cancelled.
    return {QString(), false};
}

} // namespace lumora
