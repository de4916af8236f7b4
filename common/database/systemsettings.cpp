/*
 * Reads and writes the settings row of baseset, always the first row by id. Two loaders fill the
 * parameter and company structures. Four save methods each check their dialog's fields. On the
 * first bad entry they return a refusal with a message and the field to focus; otherwise they
 * update that row. The usage and company saves also rebuild the main window caption, reading back
 * from the row the half they did not change.
 */
#include "systemsettings.h"

#include "db.h"
#include "quotecheck.h"

using namespace Qt::StringLiterals;

namespace lumora {

namespace {

SettingsSaveResult refuse(MessageText message, SettingsField focus)
{
    // Only the refusal is set; caption keeps its default.
    SettingsSaveResult result;
    result.refusal = SettingsRefusal{std::move(message), focus};
    return result;
}

// Number fields take digits only; pasted text can bypass the key filter, so test again here.
std::optional<int> parseDigits(const QString &text)
{
    // Example: " 12 " gives 12, while "1 2", "-3" and "" give nullopt. "99999999999" passes the
    // digit test but fails toInt, so it gives nullopt too.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    for (QChar c : trimmed) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const int value = trimmed.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

MessageText notANumber(const QString &text)
{
    return {u"错误"_s, u"“"_s + text.trimmed() + u"”不是有效的整数值。"_s, MessageIcon::Critical};
}

// The row is delivered with the database; an update that finds none is a failure.
void updateTheRow(const QString &assignments, std::initializer_list<QVariant> values)
{
    // A count below one means no row was updated, and is reported with the same text the loaders
    // use.
    if (Execute(u"update baseset set "_s + assignments, values) < 1)
        throw DbError(u"系统参数记录不存在，请检查数据库。"_s);
}

QString rowText(const QString &column)
{
    // Column names here are fixed by the callers below.
    return QueryValue(u"select `"_s + column + u"` from baseset order by id limit 1"_s).toString();
}

} // namespace

SystemParameters SystemSettings::loadParameters()
{
    SqlQuery query(u"select softname, rz_alert, rz_alert_num, zcid_first, zcid_mid, zcid_last, "
                   u"ygid_length, wpid_length, gysid_length from baseset order by id limit 1"_s);
    query.exec();
    SystemParameters p;
    if (!query.next())
        throw DbError(u"系统参数记录不存在，请检查数据库。"_s);
    p.softname = query.text(0);
    // Any nonzero rz_alert counts as on.
    p.rzAlert = query.integer(1) != 0;
    p.rzAlertNum = query.integer(2);
    p.zcidFirst = query.text(3);
    p.zcidMid = query.text(4);
    p.zcidLast = query.text(5);
    p.ygidLength = query.integer(6);
    p.wpidLength = query.integer(7);
    p.gysidLength = query.integer(8);
    return p;
}

CompanyInfo SystemSettings::loadCompany()
{
    SqlQuery query(
        u"select gs_name, gs_dz, gs_fr, gs_lxr, gs_lxdh, gs_cz, gs_bz from baseset order by id limit 1"_s);
    query.exec();
    if (!query.next())
        throw DbError(u"系统参数记录不存在，请检查数据库。"_s);
    // Filled by position: the seven columns follow the order in which saveCompany writes the same
    // fields back.
    return {query.text(0), query.text(1), query.text(2), query.text(3),
            query.text(4), query.text(5), query.text(6)};
}

QString SystemSettings::MainWindowCaption(const QString &softname, const QString &companyName)
{
    // Example: softname "A" and company "B" give "A    [B]", with four spaces before the bracket.
    return softname + u"    ["_s + companyName + u"]"_s;
}

SettingsSaveResult SystemSettings::saveUsage(const QString &softname, bool rzAlert,
                                             const QString &rzAlertNumText)
{
    const QString name = softname.trimmed();
    if (name.isEmpty())
        return refuse({u"提醒"_s, u"软件名称不能为空！"_s, MessageIcon::Information},
                      SettingsField::SoftName);
    // Only with the alert on do empty and zero get their own messages. A nullopt from parseDigits
    // does not equal zero, so a non-number falls through to the check below.
    if (rzAlert) {
        if (rzAlertNumText.trimmed().isEmpty())
            return refuse({u"提醒"_s, u"系统日志提醒数量不能为空！"_s, MessageIcon::Warning},
                          SettingsField::RzAlertNum);
        if (parseDigits(rzAlertNumText) == 0)
            return refuse({u"提醒"_s, u"系统日志提醒数量不能为零！"_s, MessageIcon::Warning},
                          SettingsField::RzAlertNum);
    }
    // Parsed and stored whether or not the alert is on, so with the alert off a blank field is
    // refused as not a number.
    const std::optional<int> limit = parseDigits(rzAlertNumText);
    if (!limit)
        return refuse(notANumber(rzAlertNumText), SettingsField::RzAlertNum);

    updateTheRow(u"softname=?, rz_alert=?, rz_alert_num=?"_s, {name, rzAlert ? 1 : 0, *limit});
    SettingsSaveResult result;
    // The company half is read from the row, since this save leaves it unchanged.
    result.caption = MainWindowCaption(name, rowText(u"gs_name"_s));
    return result;
}

SettingsSaveResult SystemSettings::saveAssetNumbering(const QString &prefix, const QString &middle,
                                                      const QString &suffix)
{
    const QString mid = middle.trimmed();
    if (mid.isEmpty()) {
        return refuse({u"提示"_s, u"中间变化号码段不能为空，请填写变化号码段！"_s, MessageIcon::Information},
                      SettingsField::ZcidMid);
    }
    if (mid.size() > 16)
        return refuse({u"提示"_s, u"中间变化号码段最多只能有16位！"_s, MessageIcon::Warning},
                      SettingsField::ZcidMid);
    // Asset numbers built from these parts are matched in quoted lookups elsewhere.
    if (HasQuote(prefix))
        return refuse(RejectQuoteEntryMessage(u"编号前缀"_s), SettingsField::ZcidFirst);
    if (HasQuote(suffix))
        return refuse(RejectQuoteEntryMessage(u"编号后缀"_s), SettingsField::ZcidLast);

    updateTheRow(u"zcid_first=?, zcid_mid=?, zcid_last=?"_s, {prefix.trimmed(), mid, suffix.trimmed()});
    return {};
}

SettingsSaveResult SystemSettings::saveCodeWidths(const QString &wpidText, const QString &ygidText,
                                                  const QString &gysidText)
{
    struct WidthField {
        const QString &text;
        SettingsField field;
        QString label;
    };
    // Checked in this order, so when several fields are bad the refusal is for the first bad one
    // of wpid, ygid, gysid.
    const WidthField fields[] = {
        {wpidText, SettingsField::WpidLength, u"低值易耗品编号位数"_s},
        {ygidText, SettingsField::YgidLength, u"保管人员编号位数"_s},
        {gysidText, SettingsField::GysidLength, u"供应商编号位数"_s},
    };
    int widths[3] = {};
    for (int i = 0; i < 3; ++i) {
        const WidthField &f = fields[i];
        const std::optional<int> width = parseDigits(f.text);
        if (!width)
            return refuse(notANumber(f.text), f.field);
        if (*width == 0)
            return refuse({u"提醒"_s, f.label + u"不能为零！"_s, MessageIcon::Information}, f.field);
        // Widths run 1..10, the same range SerialID_Add accepts for an empty table.
        if (*width > 10)
            return refuse({u"提醒"_s, f.label + u"最多只能为10位！"_s, MessageIcon::Information}, f.field);
        widths[i] = *width;
    }
    // fields lists wpid first but the statement names ygid first, hence the index order 1, 0, 2.
    updateTheRow(u"ygid_length=?, wpid_length=?, gysid_length=?"_s, {widths[1], widths[0], widths[2]});
    return {};
}

SettingsSaveResult SystemSettings::saveCompany(const CompanyInfo &info)
{
    const QString name = info.name.trimmed();
    // Only the name is required; the other six fields are stored trimmed, empty or not.
    if (name.isEmpty())
        return refuse({u"提醒"_s, u"请输入单位名称！"_s, MessageIcon::Warning}, SettingsField::CompanyName);
    updateTheRow(u"gs_name=?, gs_dz=?, gs_fr=?, gs_lxr=?, gs_lxdh=?, gs_cz=?, gs_bz=?"_s,
                 {name, info.address.trimmed(), info.legalRepresentative.trimmed(), info.contact.trimmed(),
                  info.phone.trimmed(), info.fax.trimmed(), info.remark.trimmed()});
    SettingsSaveResult result;
    // softname is read back from the row, as saveUsage does for the company name.
    result.caption = MainWindowCaption(rowText(u"softname"_s), name);
    return result;
}

MessageText SystemSettings::usageSaved()
{
    return {u"提示"_s, u"系统使用参数保存成功！"_s, MessageIcon::Information};
}

MessageText SystemSettings::assetNumberingSaved()
{
    return {u"提示"_s, u"资产编号规则参数保存成功！"_s, MessageIcon::Information};
}

MessageText SystemSettings::codeWidthsSaved()
{
    return {u"提示"_s, u"其它编号规则参数保存成功！"_s, MessageIcon::Information};
}

MessageText SystemSettings::companySaved()
{
    return {u"成功"_s, u"单位信息修改成功！"_s, MessageIcon::Information};
}

} // namespace lumora
