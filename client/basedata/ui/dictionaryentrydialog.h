// The entry dialog of a single-column dictionary: adds values one after another, or gives the
// list's current value a new text, rewriting its copies in the same transaction.
#pragma once

#include "dictionarymembers.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lumora {

class DictionaryEntryDialog : public QDialog {
    Q_OBJECT

public:
    enum class Mode { Add, Edit };
    // id and text: the row an edit works on (ignored when adding).
    DictionaryEntryDialog(const DictionaryMember &member, Mode mode, qint64 id = 0, const QString &text = {},
                          QWidget *parent = nullptr);

    const DictionaryMember &member() const { return m_member; }
    void BtnSaveClick();

    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Edit = nullptr; // named after the member's field ("Edtcfdd")
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnExit = nullptr;

signals:
    // After the commit: the row added or edited.
    void saved(qint64 id);

private:
    void refuse(const MessageText &message);

    DictionaryMember m_member;
    SingleColumnList m_list;
    Mode m_mode;
    qint64 m_id = 0;
    QString m_text;
};

// The member dialogs under their own names.
#define LUMORA_DICTIONARY_DIALOG(Class, table)                                                        \
    class Class : public DictionaryEntryDialog {                                                      \
    public:                                                                                           \
        Class(Mode mode, qint64 id = 0, const QString &text = {}, QWidget *parent = nullptr)          \
            : DictionaryEntryDialog(*FindDictionaryMember(QStringLiteral(table)), mode, id, text, parent) \
        {                                                                                             \
        }                                                                                             \
    };
LUMORA_DICTIONARY_DIALOG(Tfrmcfdd_set_add, "cfdd_set")
LUMORA_DICTIONARY_DIALOG(Tfrmsyqk_set_add, "syqk_set")
LUMORA_DICTIONARY_DIALOG(Tfrmzcmc_set_add, "zcmc_set")
LUMORA_DICTIONARY_DIALOG(Tfrmzjfs_set_add, "zjfs_set")
LUMORA_DICTIONARY_DIALOG(Tfrmjldw_set_add, "jldw_set")
LUMORA_DICTIONARY_DIALOG(Tfrmqlfs_set_add, "qlfs_set")
LUMORA_DICTIONARY_DIALOG(Tfrmrklx_set_add, "rklx_set")
LUMORA_DICTIONARY_DIALOG(Tfrmcklx_set_add, "cklx_set")
#undef LUMORA_DICTIONARY_DIALOG

} // namespace lumora
