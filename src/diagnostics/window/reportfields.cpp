// SPDX-License-Identifier: GPL-3.0-or-later
#include "reportfields.h"

#include "serial/portnames.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace diagnostics::window {

// Three labelled line edits start with the texts stored in report.ini and write each change back
// under the same key. The settings object has to be declared before the fields, because
// remembered() already reads from it while they are being initialised.
ReportFields::ReportFields(QWidget *parent)
    : QWidget(parent),
      m_settings(serial::settingsFolder() + QStringLiteral("/report.ini"), QSettings::IniFormat),
      m_customer(remembered(QStringLiteral("customer"))),
      m_site(remembered(QStringLiteral("site"))),
      m_technician(remembered(QStringLiteral("technician")))
{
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

QLineEdit *ReportFields::remembered(const QString &key)
{
    auto *field = new QLineEdit(m_settings.value(key).toString(), this);
    field->setObjectName(key);
    // Connected after the stored text is in place, so loading writes nothing back. The key is
    // copied into the lambda, since the caller's string is gone by the time anyone types.
    connect(field, &QLineEdit::textChanged, this,
            [this, key](const QString &text) { m_settings.setValue(key, text); });
    return field;
}

} // namespace diagnostics::window
