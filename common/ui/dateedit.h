// The date field of every window: "yyyy-MM-dd" with a calendar pop-up. A date typed over it is
// taken whole whatever part the cursor is in ("2026-12-15", "20261215", "2026/12/15",
// "2026.12.15", "2026-3-4"); digits alone typed into one part ("15" in the day) change that
// part. What is typed shows as typed until the date is whole, Enter or Tab; a date that does not
// exist is refused with a message and the field keeps its date. Tab leaves the field in one step.
#pragma once

#include "typeddate.h"

#include <QDate>
#include <QDateEdit>

namespace lumora {

class DateEdit : public QDateEdit {
    Q_OBJECT

public:
    explicit DateEdit(QWidget *parent = nullptr);
    explicit DateEdit(const QDate &date, QWidget *parent = nullptr);

    // Whether typed characters are waiting to become the date.
    bool isTyping() const { return m_typing; }
    // Takes what is typed now (before a button reads the date); false when it was refused.
    bool takeTyped();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    QValidator::State validate(QString &input, int &pos) const override;
    // The date the typing starts from, and the part it goes into (an empty field: today, the year).
    virtual QDate typingBase() const;
    virtual DatePart typingPart() const;

private:
    enum class Refusal { ShowNow, ShowAfterFocusChange };
    void beginTyping();
    void showTyped();
    // Takes what was typed; false when it was refused (the field is back on its date).
    bool finishTyping(Refusal refusal);
    void showRefusal();

    bool m_typing = false;
    QString m_typed;
    QDate m_before;
    QDate m_base;
    DatePart m_part = DatePart::Year;
};

} // namespace lumora
