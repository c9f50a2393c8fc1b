// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace diagnostics {

// The service report as a PDF: Qt's own rendering of its HTML on A4 pages, numbered, with the
// fonts inside, so that the customer's copy looks the same wherever it is opened.
QByteArray reportPdf(const QByteArray &html);

} // namespace diagnostics
