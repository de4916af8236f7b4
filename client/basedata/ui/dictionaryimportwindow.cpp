/*
 * Sets up the spreadsheet import dialog for one dictionary import member. It passes the member's
 * caption, template file and import rules, and the two named windows look their member up by table
 * name.
 */
#include "dictionaryimportwindow.h"

namespace lumora {

namespace {

const DictionaryImportMember &MemberOf(const char *table)
{
    const DictionaryImportMember *member = DictionaryImportMember::of(QString::fromLatin1(table));
    // Both tables named below are expected to have an import member.
    Q_ASSERT(member);
    return *member;
}

} // namespace

DictionaryImportWindow::DictionaryImportWindow(const DictionaryImportMember &member, QWidget *parent)
    : SpreadsheetImportDialog({member.caption, member.templateFile}, std::make_unique<DictionaryImportRules>(member),
                              parent),
      m_member(member)
{
    setObjectName(member.windowName);
}

Tfrmcfdd_set_in_excel::Tfrmcfdd_set_in_excel(QWidget *parent) : DictionaryImportWindow(MemberOf("cfdd_set"), parent) {}

Tfrmzcmc_set_in_excel::Tfrmzcmc_set_in_excel(QWidget *parent) : DictionaryImportWindow(MemberOf("zcmc_set"), parent) {}

} // namespace lumora
