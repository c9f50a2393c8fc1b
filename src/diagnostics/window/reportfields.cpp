// SPDX-License-Identifier: GPL-3.0-or-later
#include "reportfields.h"

#include "diagnostics/textfile.h"
#include "files/wholefile.h"
#include "operations/messages.h"
#include "serial/portnames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <cerrno>
#include <cstdio>

namespace diagnostics::window {

namespace {

// Three names typed by hand; a larger file is not this one.
constexpr qint64 kLargestFile = qint64{64} * 1024;

// The one place that names the file, so that reading, writing and the notices about either agree
// on it.
QString path()
{
    return serial::settingsFolder() + QStringLiteral("/report.json");
}

QString title()
{
    return QCoreApplication::translate("diagnostics::window::ReportFields", "通信诊断");
}

// What versions before report.json kept, read until report.json is first written.
QJsonObject keptInIni()
{
    const QString ini = serial::settingsFolder() + QStringLiteral("/report.ini");
    // Without the old file there is nothing to carry over, and the fields start empty.
    if (!QFileInfo(ini).isFile())
        return {};
    const QSettings settings(ini, QSettings::IniFormat);
    QJsonObject fields;
    // Top-level keys only, copied under their own names; the constructor picks out those that
    // match a field's object name.
    for (const QString &key : settings.childKeys())
        fields.insert(key, settings.value(key).toString());
    return fields;
}

// What the last run kept; nothing when it kept nothing, and told when the file is there but
// cannot be read.
QJsonObject kept(operations::MessageBoxes &notices)
{
    files::Failure failure;
    const auto bytes = files::readFile(path(), kLargestFile, &failure);
    // Text that does not parse as a JSON object gives an empty object here, and so empty fields.
    if (bytes)
        return QJsonDocument::fromJson(*bytes).object();
    // Only a missing file leads to the old one. Any other failure, such as a denied permission, is
    // told instead, so that old values do not pass for the latest.
    if (failure.kind == files::Failure::Kind::System && failure.error == ENOENT)
        return keptInIni();
    notices.show({QCoreApplication::translate("diagnostics::window::ReportFields",
                                              "客户、现场和技术员未能读取。%1")
                      .arg(fileFailure(path(), failure)),
                  title(), true});
    return {};
}

} // namespace

// The fields are made in the initializer list with their signals already connected, then filled
// from what was kept, and only then laid out.
ReportFields::ReportFields(operations::MessageBoxes &notices, QWidget *parent)
    : QWidget(parent), m_notices(notices), m_customer(remembered(QStringLiteral("customer"))),
      m_site(remembered(QStringLiteral("site"))),
      m_technician(remembered(QStringLiteral("technician")))
{
    const QJsonObject last = kept(m_notices);
    // The object name is also the key in the file; a key that is absent leaves its field empty.
    for (QLineEdit *field : {m_customer, m_site, m_technician})
        field->setText(last.value(field->objectName()).toString());
    // Filling the fields has just set this through textChanged. Left set, it would have the file
    // written although nobody typed anything.
    m_changed = false;

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const std::pair<QString, QLineEdit *> fields[] = {
        {QCoreApplication::translate("diagnostics::window::ReportFields", "客户"), m_customer},
        {QCoreApplication::translate("diagnostics::window::ReportFields", "现场"), m_site},
        {QCoreApplication::translate("diagnostics::window::ReportFields", "技术员"), m_technician}};
    for (const auto &[label, field] : fields) {
        auto *caption = new QLabel(label, this);
        caption->setBuddy(field);
        layout->addWidget(caption);
        layout->addWidget(field, 1);
    }
}

// The fields are child widgets, deleted only after this body by the base class, so keep() can
// still read them.
ReportFields::~ReportFields()
{
    // The notice line is gone with the window; a terminal still learns of it.
    if (const auto failure = keep())
        std::fprintf(stderr, "hv7140k-tool: %s was not written: %s\n", qPrintable(path()),
                     qPrintable(files::reason(*failure)));
}

// The key serves twice, as the widget's object name and as the name under which keep() stores the
// text.
QLineEdit *ReportFields::remembered(const QString &key)
{
    auto *field = new QLineEdit(this);
    field->setObjectName(key);
    // Written when a field is left, not at each key: each write waits for the disk.
    connect(field, &QLineEdit::textChanged, this, [this] { m_changed = true; });
    // Also emitted when Return is pressed; if nothing changed, keep() returns at once without
    // touching the disk.
    connect(field, &QLineEdit::editingFinished, this, [this] {
        if (const auto failure = keep())
            m_notices.show({QCoreApplication::translate("diagnostics::window::ReportFields",
                                                        "客户、现场和技术员未能保存。%1")
                                .arg(fileFailure(path(), *failure)),
                            title(), true});
    });
    return field;
}

std::optional<files::Failure> ReportFields::keep()
{
    if (!m_changed)
        return std::nullopt;
    QJsonObject fields;
    // All three go in, whichever changed, because the object written is built from nothing and
    // replaces the earlier contents.
    for (const QLineEdit *field : {m_customer, m_site, m_technician})
        fields.insert(field->objectName(), field->text());
    // The folder may not exist yet. Should making it fail, the write below fails too and gives the
    // reason.
    QDir().mkpath(serial::settingsFolder());
    const auto failure = files::writeFile(path(), QJsonDocument(fields).toJson());
    // Stays set after a failure, so the next field left, or the destructor, tries again.
    m_changed = bool(failure);
    return failure;
}

} // namespace diagnostics::window
