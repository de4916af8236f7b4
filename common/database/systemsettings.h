// The single `baseset` row as the parameters and company windows edit it: loading, the checks of
// each save, and the writes (each save writes only its own columns).
#pragma once

#include "messagekind.h"

#include <QString>

#include <optional>

namespace lumora {

struct SystemParameters {
    QString softname;
    bool rzAlert = false;
    int rzAlertNum = 10;
    QString zcidFirst;
    QString zcidMid;
    QString zcidLast;
    int ygidLength = 1;
    int wpidLength = 1;
    int gysidLength = 1;
};

struct CompanyInfo {
    QString name;                // gs_name
    QString address;             // gs_dz
    QString legalRepresentative; // gs_fr
    QString contact;             // gs_lxr
    QString phone;               // gs_lxdh
    QString fax;                 // gs_cz
    QString remark;              // gs_bz
};

// The field a refusal sends the focus to.
enum class SettingsField {
    None,
    SoftName,
    RzAlertNum,
    ZcidFirst,
    ZcidMid,
    ZcidLast,
    WpidLength,
    YgidLength,
    GysidLength,
    CompanyName,
};

struct SettingsRefusal {
    MessageText message;
    SettingsField focus = SettingsField::None;
};

struct SettingsSaveResult {
    std::optional<SettingsRefusal> refusal;
    QString caption; // the main window's new caption, for the saves that change it
    bool saved() const { return !refusal.has_value(); }
};

// Database failures (including a missing row) throw DbError; nothing of that save is written.
class SystemSettings {
public:
    static SystemParameters loadParameters();
    static CompanyInfo loadCompany();

    // The main window's caption: software name + "    [" + company name + "]".
    static QString MainWindowCaption(const QString &softname, const QString &companyName);

    // Tab "系统使用参数": the name is required; the limit is tested only when the alert is on.
    static SettingsSaveResult saveUsage(const QString &softname, bool rzAlert, const QString &rzAlertNumText);
    // Tab "资产编号规则": middle part required and at most 16 characters; no quote in prefix or suffix.
    static SettingsSaveResult saveAssetNumbering(const QString &prefix, const QString &middle,
                                                 const QString &suffix);
    // Tab "其它编号规则": each width 1 to 10, the item width tested first.
    static SettingsSaveResult saveCodeWidths(const QString &wpidText, const QString &ygidText,
                                             const QString &gysidText);
    // The seven company fields, trimmed; the name is required.
    static SettingsSaveResult saveCompany(const CompanyInfo &info);

    static MessageText usageSaved();
    static MessageText assetNumberingSaved();
    static MessageText codeWidthsSaved();
    static MessageText companySaved();
};

} // namespace lumora
