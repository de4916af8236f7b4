// The design sequence every design command runs: the template file, then the right, then the
// designer on that file with no data bound. A recorder stands in for the modal designer in tests.
#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace lumora {

class ReportDesignModel;

class ReportDesignerBackend {
public:
    virtual ~ReportDesignerBackend() = default;
    // Edits the template at path until the operator closes the designer.
    virtual void design(const QString &path, ReportDesignModel &model, QWidget *parent) = 0;
};

// Returns true when the designer was shown. A missing template gives the missing-template
// message before any right is asked; an empty permission asks none; an unreadable template
// shows why.
bool DesignReportTemplate(const QString &templateFile, const QString &permission, QWidget *parent);

// nullptr restores the real designer.
void SetReportDesignerBackend(ReportDesignerBackend *backend);

// Keeps the path of every designer opened and runs onDesign, if set, in place of the operator.
// Installs itself on construction and puts the previous backend back on destruction.
class ReportDesignerRecorder : public ReportDesignerBackend {
public:
    ReportDesignerRecorder();
    ~ReportDesignerRecorder() override;
    ReportDesignerRecorder(const ReportDesignerRecorder &) = delete;
    ReportDesignerRecorder &operator=(const ReportDesignerRecorder &) = delete;

    void design(const QString &path, ReportDesignModel &model, QWidget *parent) override;

    std::function<void(const QString &path, ReportDesignModel &model)> onDesign;
    QStringList opened;

private:
    ReportDesignerBackend *m_previous = nullptr;
};

} // namespace lumora
