// What the main window takes from the shared settings row when it is first shown: the software
// and company names (caption and status bar) and the navigation tree's width.
#pragma once

#include <QString>

namespace lumora {

struct MainWindowSettings {
    QString softname;
    QString companyName; // gs_name
    int treeWidth = 0;   // left_width

    // "软件名    [单位名]".
    QString caption() const;

    // Throws DbError; a missing settings row is a failure.
    static MainWindowSettings Load();
};

} // namespace lumora
