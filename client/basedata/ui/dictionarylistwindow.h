// The list window of a single-column dictionary: its values in entry order, added, renamed and
// deleted through the entry dialog, exported, imported (storage locations and asset names), and,
// for the four lists the asset card and the split dialog pick from, a picker.
#pragma once

#include "dictionarymembers.h"
#include "recordlistwindow.h"

#include <QStringList>

namespace lumora {

class DictionaryListWindow : public RecordListWindow {
    Q_OBJECT

public:
    enum class Mode { Maintenance, Picker };
    // A Picker mode of a list that is no picker opens it for maintenance.
    DictionaryListWindow(const DictionaryMember &member, Mode mode = Mode::Maintenance, QWidget *parent = nullptr);

    const DictionaryMember &member() const { return m_member; }
    bool pickerMode() const { return isPicker(); }

    void FormShow();
    void TBtnAddClick();
    void TBtnModifyClick();
    void TBtnDeleteClick();
    void TBtnExportClick();
    void TBtnFromExcelClick();

    // Every value in the order the list shows it now (entry order, or as sorted by a title click).
    QStringList shownValues() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void savedRow(qint64 id);

    DictionaryMember m_member;
    SingleColumnList m_list;
    bool m_shown = false;
};

// The member windows under their own names.
#define LUMORA_DICTIONARY_WINDOW(Class, table)                                                       \
    class Class : public DictionaryListWindow {                                                      \
    public:                                                                                          \
        explicit Class(Mode mode = Mode::Maintenance, QWidget *parent = nullptr)                     \
            : DictionaryListWindow(*FindDictionaryMember(QStringLiteral(table)), mode, parent)       \
        {                                                                                            \
        }                                                                                            \
    };
LUMORA_DICTIONARY_WINDOW(Tfrmcfdd_set, "cfdd_set")
LUMORA_DICTIONARY_WINDOW(Tfrmsyqk_set, "syqk_set")
LUMORA_DICTIONARY_WINDOW(Tfrmzcmc_set, "zcmc_set")
LUMORA_DICTIONARY_WINDOW(Tfrmzjfs_set, "zjfs_set")
LUMORA_DICTIONARY_WINDOW(Tfrmjldw_set, "jldw_set")
LUMORA_DICTIONARY_WINDOW(Tfrmqlfs_set, "qlfs_set")
LUMORA_DICTIONARY_WINDOW(Tfrmrklx_set, "rklx_set")
LUMORA_DICTIONARY_WINDOW(Tfrmcklx_set, "cklx_set")
#undef LUMORA_DICTIONARY_WINDOW

} // namespace lumora
