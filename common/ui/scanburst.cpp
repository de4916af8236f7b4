/*
 * Counts printable keys arriving within kMaxGapMs of each other as one burst. An Enter that closes
 * a burst of at least kMinLength characters takes the burst out of the field and calls onScan; any
 * other Enter calls onEnter. The filter is a child of the field, so it lives exactly as long as
 * the field.
 */
#include "scanburst.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace lumora {

ScanBurst::ScanBurst(QWidget *field, std::function<void(const QString &)> onScan, std::function<void()> onEnter)
    : QObject(field), m_field(field), m_onScan(std::move(onScan)), m_onEnter(std::move(onEnter))
{
    field->installEventFilter(this);
    // An editable combo box types into its inner line edit, so that edit is watched too.
    if (auto *list = qobject_cast<QComboBox *>(field); list && list->lineEdit())
        list->lineEdit()->installEventFilter(this);
}

void ScanBurst::watch(QWidget *field, std::function<void(const QString &)> onScan, std::function<void()> onEnter)
{
    new ScanBurst(field, std::move(onScan), std::move(onEnter));
}

bool ScanBurst::eventFilter(QObject *watched, QEvent *event)
{
    // The list hands its keys on to its line edit: each key is counted once, where it arrives.
    if (event->type() != QEvent::KeyPress || watched != QApplication::focusWidget() || !m_field)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // A longer pause starts a new burst. For example, keys at 0, 10 and 60 ms make the third key a
    // burst of one.
    const bool inBurst = m_sinceKey.isValid() && m_sinceKey.elapsed() <= kMaxGapMs;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        const QString burst = inBurst ? m_burst : QString();
        m_burst.clear();
        m_sinceKey.invalidate();
        if (burst.size() >= kMinLength) {
            takeOutOfField(burst);
            m_onScan(burst);
        } else {
            m_onEnter();
        }
        // Enter is consumed either way, so the field never handles it itself; onEnter stands in
        // for it.
        return true;
    }
    const QString text = key->text();
    if (text.size() == 1 && text.front().isPrint() &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        // The key still goes on to the field, so the burst is typed into it and takeOutOfField
        // removes it later.
        m_burst = inBurst ? m_burst + text : text;
        m_sinceKey.start();
    } else {
        // A chord or a non-printing key such as Backspace breaks the burst.
        m_burst.clear();
        m_sinceKey.invalidate();
    }
    return false;
}

void ScanBurst::takeOutOfField(const QString &burst)
{
    QLineEdit *edit = qobject_cast<QLineEdit *>(m_field);
    if (auto *list = qobject_cast<QComboBox *>(m_field))
        edit = list->lineEdit();
    if (!edit)
        return;
    QString text = edit->text();
    // Only the burst's own characters at the end go; what the operator typed before stays.
    if (text.endsWith(burst))
        text.chop(burst.size());
    edit->setText(text);
}

} // namespace lumora
