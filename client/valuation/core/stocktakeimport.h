// The count import into the stock-take working copy: a sheet or a text file, each in a simple
// form (number, quantity) and a full form (also the date and the person). A sheet is checked
// whole before any row is applied; a text file line by line for the numbers the copy holds.
// Either way one import is one scratch transaction: a refusal or an error leaves the copy as it
// was before the import.
#pragma once

#include "importrules.h"
#include "messagekind.h"
#include "stocktakecopy.h"

#include <QDate>

#include <optional>

namespace lumora {

class TextRowSource;

enum class StocktakeImportForm { SheetSimple, SheetFull, TextSimple, TextFull };

bool IsSheetForm(StocktakeImportForm form);
// The example file of a form in the program folder.
QString StocktakeImportTemplate(StocktakeImportForm form);

// The sheet's fields and checks; insertRows applies rows to the working copy.
class StocktakeImportRules : public ImportRules {
public:
    StocktakeImportRules(StocktakeImportForm form, StocktakeCopy &copy, const QDate &today);
    QList<ImportField> fields() const override;
    QString table() const override { return {}; }
    void insertRows(const ImportRows &rows, int first, int count) override;
    // The count and the numbers read with the first rows start again with the import's work.
    void restart() override
    {
        m_numbers.reset();
        m_applied = 0;
    }
    int applied() const { return m_applied; }

private:
    StocktakeImportForm m_form;
    StocktakeCopy &m_copy;
    std::optional<StocktakeNumbers> m_numbers; // read at the first rows written
    QString m_today;
    int m_applied = 0;
};

struct StocktakeImportResult {
    std::optional<MessageText> refusal; // the check that stopped it; nothing applied
    int applied = 0;                    // rows or lines whose number the copy holds
    int dataRows = 0;                   // rows of the file
};

// The whole import of a sheet form: nullopt refusal and 0 data rows for a sheet with only its
// header. Throws DbError (nothing applied).
StocktakeImportResult ImportStocktakeSheet(const ImportRowSource &sheet, StocktakeImportForm form,
                                           StocktakeCopy &copy, const QDate &today);
// The whole import of a text form. Throws DbError (nothing applied).
StocktakeImportResult ImportStocktakeText(const TextRowSource &text, StocktakeImportForm form,
                                          StocktakeCopy &copy, const QDate &today);

// "数据导入成功！本次共导入数据 n 条。" / "外部Txt盘点数据导入成功！本次共导入符合条件的盘点数据 n 条。"
MessageText StocktakeImportedMessage(StocktakeImportForm form, int applied);

} // namespace lumora
